/*
 * Opens or creates a directory, tests its type, owner and mode, and keeps the descriptor, so later
 * tests look at the same directory whatever the path has come to name. Open and MakeFresh both go
 * through OpenHeld, which hands out an object only when the test finds no fault. A directory from
 * MakeFresh is also registered for the signal clean-up and removed by the destructor.
 */
#include "platform/run_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path_fence.h"
#include "platform/run_file.h"

namespace vx {
namespace {

// Shared rule, for a directory of root's: 0755 passes, 1777 passes with othersMayWrite set, 0777
// gives OthersWrite. Private rule: 0750 of ours gives OthersWrite, since 0750 & 077 is 050.
RunDirectoryCheck Test(const struct stat& info, RunDirectoryRule rule) {
    RunDirectoryCheck check;
    const bool ours = info.st_uid == ::geteuid();
    if (!S_ISDIR(info.st_mode)) {
        check.fault = RunDirectoryFault::NotDirectory;
    } else if (rule == RunDirectoryRule::Private) {
        if (!ours) {
            check.fault = RunDirectoryFault::ForeignOwner;
        } else if ((info.st_mode & 077) != 0) {
            check.fault = RunDirectoryFault::OthersWrite;
        }
    } else if (!ours && info.st_uid != 0) {
        check.fault = RunDirectoryFault::ForeignOwner;
    } else if ((info.st_mode & 022) != 0) {
        if ((info.st_mode & S_ISVTX) == 0) {
            check.fault = RunDirectoryFault::OthersWrite;
        } else {
            check.othersMayWrite = true;
        }
    }
    return check;
}

RunDirectoryCheck TestDescriptor(int fd, RunDirectoryRule rule) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        RunDirectoryCheck check;
        check.error = errno;
        check.fault = RunDirectoryFault::CannotOpen;
        return check;
    }
    return Test(info, rule);
}

}  // namespace

std::unique_ptr<RunDirectory> RunDirectory::OpenHeld(const HostPath& path, RunDirectoryRule rule,
                                                     bool followLink, RunDirectoryCheck& check) {
    UniqueFd fd(FencedOpen(path.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    if (!fd.Valid()) {
        check.error = errno;
        // Without followLink a symbolic link at the end of the path fails the open with one of
        // these two codes, so both count as NotDirectory.
        check.fault = errno == ENOTDIR || errno == ELOOP ? RunDirectoryFault::NotDirectory
                                                         : RunDirectoryFault::CannotOpen;
        return nullptr;
    }
    check = TestDescriptor(fd.Get(), rule);
    // Ours (a private directory of another user fails as ForeignOwner) but
    // left open to others: closed again.
    if (!followLink && rule == RunDirectoryRule::Private &&
        check.fault == RunDirectoryFault::OthersWrite && ::fchmod(fd.Get(), 0700) == 0)
        check = RunDirectoryCheck{};
    if (check.fault != RunDirectoryFault::None) return nullptr;
    return std::unique_ptr<RunDirectory>(new RunDirectory(std::move(fd), path, rule, followLink));
}

RunDirectory::Opening RunDirectory::Open(const HostPath& path, RunDirectoryRule rule,
                                         bool followLink) {
    Opening opening;
    opening.directory = OpenHeld(path, rule, followLink, opening.check);
    return opening;
}

RunDirectory::Opening RunDirectory::MakeFresh(const HostPath& parent, const std::string& prefix) {
    Opening opening;
    // mkdtemp replaces the six X in place, so this string holds the real path afterwards.
    std::string pattern = JoinHostPath(parent, prefix + "XXXXXX").value;
    if (FencedMkdtemp(pattern.data()) == nullptr) {
        opening.check.error = errno;
        opening.check.fault = RunDirectoryFault::CannotOpen;
        return opening;
    }
    std::unique_ptr<RunDirectory> made =
        OpenHeld(HostPath(pattern), RunDirectoryRule::Private, false, opening.check);
    // fresh_ is not set yet, so the destructor would leave the directory behind; it is removed
    // here.
    if (!made || !RegisterOwnRunDirectory(pattern.c_str())) {
        ::rmdir(pattern.c_str());
        // The test itself passed when `made` is set, so the fault has to be filled in for the
        // failed registration.
        if (made) opening.check.fault = RunDirectoryFault::CannotOpen;
        return opening;
    }
    made->fresh_ = true;
    opening.directory = std::move(made);
    return opening;
}

RunDirectory::~RunDirectory() {
    if (!fresh_) return;
    // Forgotten before the rmdir, so a signal arriving later cannot remove a new directory at the
    // same path.
    ForgetOwnRunDirectory(path_.c_str());
    ::rmdir(path_.c_str());
}

RunDirectoryCheck RunDirectory::Check() const {
    return TestDescriptor(fd_.Get(), rule_);
}

bool RunDirectory::StillAtPath() const {
    struct stat held {
    }, named{};
    // Must match how the path was opened: lstat on a followed link would give the link's own
    // inode, never the directory's.
    const int found = followLink_ ? ::stat(path_.c_str(), &named) : ::lstat(path_.c_str(), &named);
    return ::fstat(fd_.Get(), &held) == 0 && found == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace vx
