#include "platform/routed_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace vx {
namespace {

bool IsRegularFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void RoutedOutput::ReadBack(const std::function<bool(std::string_view chunk)>& consume) const {
    if (readable_ && IsRegularFile(Fd())) {
        ReadFromStart(Fd(), consume);
        return;
    }
    // Written through a write-only descriptor: read by name.
    ReadRegularFileFromStart(path_, LinkRule::Follow, consume);
}

void ReadRegularFileFromStart(const HostPath& path, LinkRule links,
                              const std::function<bool(std::string_view chunk)>& consume) {
    // Non-blocking: opening a FIFO must not hang.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == LinkRule::Refuse ? O_NOFOLLOW : 0);
    const UniqueFd reader(::open(path.c_str(), flags));
    if (reader.Valid() && IsRegularFile(reader.Get())) ReadFromStart(reader.Get(), consume);
}

RoutedOutputOpening OpenPrivateOutput(const RunFilePlace& place) {
    LockedFileOpening locked = OpenLockedFile(place);
    RoutedOutputOpening opening;
    opening.status = locked.status;
    opening.error = locked.error;
    if (locked.status != RunFileStatus::Open) return opening;
    opening.output.emplace(std::move(locked.fd), place.path, true);
    return opening;
}

RoutedOutputOpening OpenRunDirectoryOutput(const RunFilePlace& place) {
    RunFile::Opening file = RunFile::Open(place);
    RoutedOutputOpening opening;
    opening.status = file.status;
    opening.error = file.error;
    if (file.status != RunFileStatus::Open) return opening;
    opening.output.emplace(std::move(file.file));
    return opening;
}

RoutedOutputOpening OpenNamedOutput(const HostPath& path) {
    RoutedOutputOpening opening;
    if (path.empty()) {  // a drive that is not mapped
        opening.error = ENOENT;
        return opening;
    }
    constexpr int kFlags = O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK;
    bool readable = true;
    int fd = ::open(path.c_str(), O_RDWR | kFlags, 0666);
    if (fd < 0 && (errno == EACCES || errno == ENXIO || errno == EISDIR)) {
        readable = false;
        fd = ::open(path.c_str(), O_WRONLY | kFlags, 0666);
    }
    UniqueFd output(fd);
    if (!output.Valid()) {
        opening.error = errno;
        return opening;
    }
    if (::fcntl(output.Get(), F_SETFL, ::fcntl(output.Get(), F_GETFL) & ~O_NONBLOCK) != 0) {
        opening.error = errno;
        return opening;
    }
    opening.status = RunFileStatus::Open;
    opening.output.emplace(std::move(output), path, readable);
    return opening;
}

}  // namespace vx
