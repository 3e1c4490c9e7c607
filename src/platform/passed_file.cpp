/*
 * Checks an inherited descriptor with fstat and, when its file passes, reads the content into
 * memory under a size limit. The first check that fails sets the error, and text stays unset on
 * each failing path. UniqueFd takes the descriptor before any check, so early returns need no
 * close of their own.
 */
#include "platform/passed_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run_file.h"
#include "platform/unique_fd.h"

namespace vx {

PassedFileRead ReadPassedFile(int fd, uint64_t maxBytes) {
    PassedFileRead read;
    const UniqueFd file(fd);
    struct stat info {};
    // 0-2 are the standard streams, never a file handed over.
    if (fd < 3 || ::fstat(fd, &info) != 0) {
        read.error = "no open file at descriptor " + std::to_string(fd);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.error = "not a regular file";
    } else if (info.st_uid != ::geteuid()) {
        read.error = "owned by another user";
    } else if ((info.st_mode & 07777) != 0600) {
        read.error = "not of mode 0600";
    } else if (info.st_nlink != 1) {
        read.error = "not of one link";
    } else if (uint64_t(info.st_size) > maxBytes) {
        read.error = "file too large";
    }
    if (!read.error.empty()) return read;
    std::string text;
    bool tooLarge = false;
    // The file may grow after fstat, so the limit is tested again with each chunk; returning false
    // asks for the read to end.
    ReadFromStart(fd, [&](std::string_view chunk) {
        text += chunk;
        tooLarge = text.size() > maxBytes;
        return !tooLarge;
    });
    if (tooLarge) {
        read.error = "file too large";
        return read;
    }
    read.text = std::move(text);
    return read;
}

}  // namespace vx
