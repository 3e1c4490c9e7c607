#include "platform/anonymous_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/path_fence.h"

namespace vx {
namespace {

UniqueFd MemoryFile() {
#ifdef MFD_CLOEXEC
    return UniqueFd(::memfd_create("velkorix-run", MFD_CLOEXEC));
#else
    errno = ENOSYS;
    return UniqueFd();
#endif
}

// Where memfd is missing: a temporary file removed at once.
UniqueFd UnlinkedTemporaryFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/.velkorix-run-XXXXXX";
    UniqueFd fd(FencedMkostemp(pattern.data(), O_CLOEXEC));
    if (fd.Valid()) FencedUnlink(pattern.c_str());
    return fd;
}

bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, since retrying it could loop forever.
        if (written <= 0) return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

AnonymousFile AnonymousFile::Create() {
    AnonymousFile file;
    UniqueFd created = MemoryFile();
    if (!created.Valid()) created = UnlinkedTemporaryFile();
    if (!created.Valid()) {
        file.error_ = Reason("cannot create a private file");
    } else if (::fchmod(created.Get(), 0600) != 0) {
        file.error_ = Reason("cannot make the private file owner-only");
    } else if (UniqueFd low(::fcntl(created.Get(), F_DUPFD, kLowestShellDescriptor));
               !low.Valid()) {
        file.error_ = Reason("cannot place the private file");
    } else if (low.Get() > kHighestShellDescriptor) {
        // F_DUPFD gives the lowest free number from its argument up, so a higher one means the
        // whole range is taken.
        file.error_ = "no free descriptor from 3 to 9 for the private file";
    } else {
        // The duplicate lacks the close-on-exec flag of the first descriptor, so a program started
        // by exec inherits it.
        file.fd_ = std::move(low);
    }
    return file;
}

bool AnonymousFile::Fill(std::string_view bytes) {
    // The rewind matters because an inherited descriptor shares the file offset: a reader would
    // otherwise start at the end.
    if (!WriteWhole(fd_.Get(), bytes) || ::lseek(fd_.Get(), 0, SEEK_SET) != 0) {
        error_ = Reason("cannot write the private file");
        return false;
    }
    return true;
}

std::string AnonymousFile::DevicePath() const {
    // Some minimal systems lack /dev/fd; /proc holds the same links there.
    const char* directory = ::access("/dev/fd", X_OK) == 0 ? "/dev/fd/" : "/proc/self/fd/";
    return directory + std::to_string(fd_.Get());
}

}  // namespace vx
