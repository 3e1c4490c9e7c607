// The files of one run (batch file, swap file, the fixed routed output):
// owner-only, never through a symbolic link, locked so that two shells never
// share one. Batch and swap files are removed on every path once the run no
// longer needs them, signals included.
//
// Opening: O_NOFOLLOW, non-blocking, no truncation, close-on-exec, mode 0600;
// a regular file of ours with one link only (anything else: Foreign, and the
// caller tries its next name); a non-blocking exclusive flock (held
// elsewhere: Busy); the inode is checked against the path (the file was
// replaced meanwhile: tried again); then truncated. An unlocked file of that
// name is a leftover of a shell that ended and is reused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {

enum class RunFileStatus {
    Open,
    Busy,     // another running shell holds it
    Foreign,  // a file that is not ours holds the name: a link, another owner, no regular file
    Error,    // errno in `error`: the directory takes no file, ...
};

// Held by another shell or by a file not ours: the caller tries its next name.
inline bool NameTaken(RunFileStatus status) {
    return status == RunFileStatus::Busy || status == RunFileStatus::Foreign;
}

struct LockedFileOpening {
    RunFileStatus status = RunFileStatus::Error;
    int error = 0;
    UniqueFd fd;  // read-write, locked, empty; valid when status is Open
};

// Where a run file is made: a name in a directory held open (`directory`
// >= 0, so that renaming the directory changes nothing), or a path
// (`directory` -1). `path` is how it is named to others and shown.
struct RunFilePlace {
    RunFilePlace() = default;
    RunFilePlace(const HostPath& whole) : name(whole.value), path(whole) {}
    RunFilePlace(int directoryFd, std::string nameInDirectory, HostPath shown)
        : directory(directoryFd), name(std::move(nameInDirectory)), path(std::move(shown)) {}
    RunFilePlace WithSuffix(std::string_view suffix) const {
        return {directory, name + std::string(suffix), HostPath(path.value + std::string(suffix))};
    }

    int directory = -1;
    std::string name;
    HostPath path;
};

// The careful opening above, without any removal later.
LockedFileOpening OpenLockedFile(const RunFilePlace& place);

// Calls `consume` with the file's bytes from its start, chunk by chunk, until
// it returns false or the file ends (pread: the offset is not moved).
void ReadFromStart(int fd, const std::function<bool(std::string_view chunk)>& consume);

class RunFile {
  public:
    RunFile() = default;
    ~RunFile();
    RunFile(RunFile&& other) noexcept;
    RunFile& operator=(RunFile&& other) noexcept;
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    struct Opening;
    static Opening Open(const RunFilePlace& place);

    bool IsOpen() const { return fd_.Valid(); }
    const HostPath& Path() const { return place_.path; }
    int Fd() const { return fd_.Get(); }

    // Replaces the whole content; false (errno kept) on a short write.
    bool WriteAll(std::string_view bytes);
    // The whole content, read back through the descriptor.
    std::string ReadAll() const;
    // Removes the file and closes it; false when the removal failed.
    bool Remove();

  private:
    RunFilePlace place_;
    UniqueFd fd_;
    int registrySlot_ = -1;
};

struct RunFile::Opening {
    RunFileStatus status = RunFileStatus::Error;
    int error = 0;
    RunFile file;
};

// Removes every run file still open, then a run directory made for this
// process alone (async-signal-safe: only unlink and rmdir). The terminal's
// termination and fatal-signal paths call it.
void RemoveOpenRunFiles();

// The directory RemoveOpenRunFiles removes last; false when the path is too
// long to be kept. Forgetting it is done only by the path registered.
bool RegisterOwnRunDirectory(const char* path);
void ForgetOwnRunDirectory(const char* path);

}  // namespace vx
