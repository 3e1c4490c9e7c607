/*
 * Takes comparable snapshots of a file's state; the lookups by descriptor and by path both go
 * through IdentityOf, so a result of one can be compared with a result of the other.
 */
#include "platform/file_identity.h"

namespace vx {

FileIdentity IdentityOf(const struct stat& info) {
    return {uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size),
            int64_t(info.st_mtim.tv_sec), int64_t(info.st_mtim.tv_nsec)};
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileIdentity> IdentityOfPath(const HostPath& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

}  // namespace vx
