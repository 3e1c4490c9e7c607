// Reading a regular file from start to end in large pieces, for texts too
// large to hold twice. A FIFO, a device or a directory is refused, never
// opened for a read that could block or never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/file_identity.h"
#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {

class FileChunkReader {
  public:
    struct Opened;
    // errno on failure: EISDIR for a directory, EINVAL for any other file
    // that is not a regular one.
    static Opened Open(const HostPath& path);

    uint64_t size() const { return size_; }
    // The file as it was opened.
    std::optional<FileIdentity> identity() const { return IdentityOfDescriptor(fd_.Get()); }
    // Fills up to `capacity` bytes; 0 at the end; -errno on failure.
    int64_t read(char* buffer, size_t capacity);
    // Back to the first byte; false (errno set aside) when that fails.
    bool rewind();

  private:
    FileChunkReader(UniqueFd fd, uint64_t size) : fd_(std::move(fd)), size_(size) {}
    UniqueFd fd_;
    uint64_t size_;
};

struct FileChunkReader::Opened {
    int error = 0;
    std::optional<FileChunkReader> reader;
};

}  // namespace vx
