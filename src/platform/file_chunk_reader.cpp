#include "platform/file_chunk_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vx {

FileChunkReader::Opened FileChunkReader::Open(const HostPath& path) {
    Opened result;
    // O_NONBLOCK so that opening a FIFO cannot hang; it is refused below.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return result;
    }
    result.reader = FileChunkReader(std::move(fd), uint64_t(info.st_size));
    return result;
}

int64_t FileChunkReader::read(char* buffer, size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(fd_.Get(), buffer, capacity);
        if (got >= 0) return got;
        if (errno != EINTR) return -errno;
    }
}

bool FileChunkReader::rewind() {
    return ::lseek(fd_.Get(), 0, SEEK_SET) == 0;
}

}  // namespace vx
