/*
 * Streams a regular file through a descriptor that the reader owns. Opening hands back either an
 * error number or a reader, never both, and reads then advance the descriptor's own offset until a
 * rewind resets it.
 */
#include "platform/file_chunk_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace vx {

FileChunkReader::Opened FileChunkReader::Open(const HostPath& path) {
    Opened result;
    RegularFileOpening opening = OpenRegularFileForReading(path.value);
    result.error = opening.error;
    if (result.error != 0) return result;
    result.reader = FileChunkReader(std::move(opening.fd), opening.size);
    return result;
}

int64_t FileChunkReader::read(char* buffer, size_t capacity) {
    // A read interrupted by a signal is tried again. A count below the capacity is not the end of
    // the file; only 0 is.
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
