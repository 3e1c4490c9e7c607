/*
 * Opens the files that output is routed to and reads back what they hold. The three openers bring
 * different ways of opening into one result, whose output is set only when the status is Open.
 * ReadBack prefers the output's own descriptor and otherwise has ReadRegularFileFromStart open the
 * path again.
 */
#include "platform/routed_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>

#include "platform/path_fence.h"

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
    const UniqueFd reader(FencedOpen(path.c_str(), flags));
    // When the file cannot be opened or is not a regular one, `consume` is not called by this
    // function and the caller is told nothing.
    if (reader.Valid() && IsRegularFile(reader.Get())) ReadFromStart(reader.Get(), consume);
}

RoutedOutputOpening OpenPrivateOutput(const RunFilePlace& place) {
    LockedFileOpening locked = OpenLockedFile(place);
    RoutedOutputOpening opening;
    opening.status = locked.status;
    opening.error = locked.error;
    if (locked.status != RunFileStatus::Open) return opening;
    // The `true` marks the descriptor as readable, so ReadBack can use it without opening the name
    // again.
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

RoutedOutputOpening OpenNamedOutput(const HostPath& path, std::string writtenName) {
    RoutedOutputOpening opening;
    if (path.empty()) {  // a drive that is not mapped
        opening.error = ENOENT;
        return opening;
    }
    // A report is often for colleagues: the ordinary mode when created.
    CarefulOpenOptions options;
    options.readable = true;
    options.create = true;
    options.computedName = std::move(writtenName);
    CarefulOpening output = OpenCarefully(path, options);
    // Reading is asked for first so that ReadBack can work on this descriptor. A file of mode 0200
    // gives its owner EACCES for that and is opened again for writing only; any other error is
    // final.
    if (!output.Ok() && output.error == EACCES) {  // may write, may not read
        options.readable = false;
        output = OpenCarefully(path, options);
    }
    if (!output.Ok()) {
        opening.error = output.error;
        opening.refusal = output.refusal;
        return opening;
    }
    // Truncated only now: the check has passed on this very descriptor.
    if (S_ISREG(output.info.st_mode) && ::ftruncate(output.fd.Get(), 0) != 0) {
        // Only a regular file can fail here: a device or pipe has no length to cut, so it skips
        // the ftruncate that would refuse it.
        opening.error = errno;
        return opening;
    }
    opening.status = RunFileStatus::Open;
    // `options.readable` tells which of the two opens succeeded, and with it how ReadBack gets at
    // the text.
    opening.output.emplace(std::move(output.fd), path, options.readable);
    return opening;
}

}  // namespace vx
