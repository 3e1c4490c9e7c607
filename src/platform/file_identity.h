// What tells one state of a file from another: the entry (device, inode)
// and its contents' marks (size, modification time). A rename changes the
// inode, a write in place the time.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "platform/path_resolver.h"

namespace vx {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& info);
std::optional<FileIdentity> IdentityOfDescriptor(int fd);
// Links followed; nullopt when there is no such file.
std::optional<FileIdentity> IdentityOfPath(const HostPath& path);

}  // namespace vx
