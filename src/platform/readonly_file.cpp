/*
 * Reads ranges of an open regular file through one descriptor and the size noted for it. Open
 * leaves the checks on the file to OpenRegularFileForReading and takes over the descriptor, which
 * the destructor closes. Both readers use pread, so no file position is shared between calls, and
 * both measure a range against the noted size, not the file's present one; RefreshSize brings that
 * size up to date.
 */
#include "platform/readonly_file.h"

#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vx {

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path, int& error) {
    RegularFileOpening opening = OpenRegularFileForReading(path);
    error = opening.error;
    if (error != 0) return std::nullopt;
    return ReadOnlyFile(opening.fd.Release(), opening.size);
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path, std::string* error) {
    int code = 0;
    std::optional<ReadOnlyFile> file = Open(path, code);
    if (!file && error) *error = FileErrorDescription(code);
    return file;
}

std::string FileErrorDescription(int error) {
    switch (error) {
        case EISDIR:
            return "is a directory";
        case EINVAL:
            return "not a regular file";
        case EFBIG:
            return "file too large";
        default:
            return std::strerror(error);
    }
}

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool ReadOnlyFile::RefreshSize() {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return false;
    size_ = uint64_t(std::max<off_t>(status.st_size, 0));
    return true;
}

bool ReadOnlyFile::IsAt(const std::string& path) const {
    struct stat named {
    }, held{};
    // Device and inode together identify a file, so another file renamed over the path compares
    // unequal although the name is the same.
    return ::stat(path.c_str(), &named) == 0 && ::fstat(descriptor_, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool ReadOnlyFile::ReadAt(uint64_t offset, uint64_t count, std::string& out) const {
    // Subtracting after the first test avoids the overflow that offset + count could have. With
    // size 100 and offset 90, count 10 passes and count 20 fails; offset 100 with count 0 is a
    // valid empty read.
    if (offset > size_ || count > size_ - offset) return false;
    out.resize(size_t(count));
    uint64_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor_, out.data() + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 means the file was cut after its size was noted; going on would loop
        // forever. `out` already has its full length by then, so its content counts only when true
        // is returned.
        if (got <= 0) return false;
        done += uint64_t(got);
    }
    return true;
}

size_t ReadOnlyFile::ReadSome(uint64_t offset, char* buffer, size_t capacity) const {
    if (offset >= size_) return 0;
    const size_t wanted = size_t(std::min<uint64_t>(capacity, size_ - offset));
    size_t done = 0;
    while (done < wanted) {
        const ssize_t got =
            ::pread(descriptor_, buffer + done, wanted - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

bool HostPathExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::string RunningExecutablePath(const std::string& argv0) {
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target without an error, so a length that fills the buffer may be half
    // a path and is not used.
    if (length <= 0 || size_t(length) >= buffer.size()) return argv0;
    buffer.resize(size_t(length));
    return buffer;
}

}  // namespace vx
