// The files of one run (batch file, swap file): owner-only, never through a
// symbolic link, locked so that two shells never share one, and removed on
// every path once the run no longer needs them, signals included.
//
// Opening: O_NOFOLLOW, no truncation, close-on-exec, mode 0600; a regular
// file of ours only; a non-blocking exclusive flock (held elsewhere: Busy);
// the inode is checked against the path (the file was replaced meanwhile:
// tried again); then truncated. An unlocked file of that name is a leftover
// of a shell that ended and is reused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {

enum class RunFileStatus {
    Open,
    Busy,   // another running shell holds it
    Error,  // errno in `error`: a symbolic link (ELOOP), not ours (EACCES), ...
};

class RunFile {
  public:
    RunFile() = default;
    ~RunFile();
    RunFile(RunFile&& other) noexcept;
    RunFile& operator=(RunFile&& other) noexcept;
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    struct Opening;
    static Opening Open(const HostPath& path);

    bool IsOpen() const { return fd_.Valid(); }
    const HostPath& Path() const { return path_; }
    int Fd() const { return fd_.Get(); }

    // Replaces the whole content; false (errno kept) on a short write.
    bool WriteAll(std::string_view bytes);
    // The whole content, read back through the descriptor.
    std::string ReadAll() const;
    // Removes the file and closes it; false when the removal failed.
    bool Remove();

  private:
    HostPath path_;
    UniqueFd fd_;
    int registrySlot_ = -1;
};

struct RunFile::Opening {
    RunFileStatus status = RunFileStatus::Error;
    int error = 0;
    RunFile file;
};

// Removes every run file still open (async-signal-safe: only unlink). The
// terminal's termination and fatal-signal paths call it.
void RemoveOpenRunFiles();

}  // namespace vx
