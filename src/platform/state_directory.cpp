/*
 * Finds the per-user state directory from the environment, creates missing levels, and returns its
 * path only if the last level passes a check on an open descriptor.
 */
#include "platform/state_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/path_fence.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

// An existing directory is accepted, then tested like a new one: 0755 of ours passes, 0775 does
// not, nor does a symbolic link.
bool MakePrivateDirectory(const std::string& path) {
    if (FencedMkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const UniqueFd fd(FencedOpen(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    return fd.Get() >= 0 && ::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string Environment(const char* name) {
    const char* value = ::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

HostPath UserStateDirectory() {
    std::string base = Environment("XDG_STATE_HOME");
    if (base.empty() || base[0] != '/') {
        const std::string home = Environment("HOME");
        if (home.empty()) return {};
        // mkdir makes one level at a time, so each parent comes first. These results are ignored
        // because MakePrivateDirectory fails if a parent is unusable.
        FencedMkdir((home + "/.local").c_str(), 0700);
        base = home + "/.local/state";
    }
    FencedMkdir(base.c_str(), 0700);
    const std::string directory = base + "/velkorix";
    return MakePrivateDirectory(directory) ? HostPath(directory) : HostPath();
}

}  // namespace vx
