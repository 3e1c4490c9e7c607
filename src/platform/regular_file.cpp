/*
 * Opens a path without blocking and then judges the file by its descriptor, not its name, so the
 * file checked is the very one handed out.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/path_fence.h"

namespace vx {

RegularFileOpening OpenRegularFileForReading(const std::string& path) {
    RegularFileOpening opening;
    UniqueFd fd(FencedOpen(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        opening.error = errno;
        return opening;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        opening.error = errno;
        return opening;
    }
    if (!S_ISREG(status.st_mode)) {
        // A directory opens read-only without an error, so it is told apart here.
        opening.error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return opening;
    }
    opening.fd = std::move(fd);
    opening.size = uint64_t(status.st_size);
    return opening;
}

}  // namespace vx
