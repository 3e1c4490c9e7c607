/*
 * Loops over write, advancing past the bytes taken, until nothing remains or a call fails other
 * than by EINTR.
 */
#include "platform/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace vx {

void WriteAllToDescriptor(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= std::size_t(n);
    }
}

}  // namespace vx
