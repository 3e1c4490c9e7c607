// The file a routed command's standard output goes to, opened by the shell
// before the start (the child gets it as its standard output) and read back
// afterwards. The fixed name of the shell's own output is opened as a run
// file (owner-only, no link followed, locked for the run, never truncated
// under another shell) and kept afterwards; a file the author names is
// opened carefully (careful_open.h: no link of another user, no FIFO, no
// device but NUL), created with the ordinary mode or truncated.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/careful_open.h"
#include "platform/path_resolver.h"
#include "platform/run_file.h"
#include "platform/unique_fd.h"

namespace vx {

class RoutedOutput {
  public:
    RoutedOutput(UniqueFd fd, HostPath path, bool readable)
        : fd_(std::move(fd)), path_(std::move(path)), readable_(readable) {}
    // Output that goes when the run is over, as its other run files.
    explicit RoutedOutput(RunFile file)
        : path_(file.Path()), readable_(true), runFile_(std::move(file)) {}

    int Fd() const { return runFile_.IsOpen() ? runFile_.Fd() : fd_.Get(); }
    const HostPath& Path() const { return path_; }
    // The output from its start, chunk by chunk while `consume` asks for
    // more; nothing when it is not a regular file (a device, a FIFO).
    void ReadBack(const std::function<bool(std::string_view chunk)>& consume) const;

  private:
    UniqueFd fd_;
    HostPath path_;
    bool readable_ = false;
    RunFile runFile_;
};

struct RoutedOutputOpening {
    RunFileStatus status = RunFileStatus::Error;
    int error = 0;                            // errno when status is Error
    OpenRefusal refusal = OpenRefusal::None;  // why the named file was refused
    std::optional<RoutedOutput> output;
};

// Reads a regular file from its start as ReadBack does (nothing for a FIFO,
// a device or a file that cannot be opened); the fixed output name is read
// only when no link stands there.
enum class LinkRule { Follow, Refuse };
void ReadRegularFileFromStart(const HostPath& path, LinkRule links,
                              const std::function<bool(std::string_view chunk)>& consume);

RoutedOutputOpening OpenPrivateOutput(const RunFilePlace& place);
// The same in the run directory: removed with the RoutedOutput.
RoutedOutputOpening OpenRunDirectoryOutput(const RunFilePlace& place);
// `writtenName`: the name as the author wrote it (host bytes), so that a
// case variant of it that another user owns is refused.
RoutedOutputOpening OpenNamedOutput(const HostPath& path, std::string writtenName = {});

}  // namespace vx
