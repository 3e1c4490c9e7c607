/*
 * Builds the dotted name pattern that a save uses for its temporary file, and later sweeps up
 * files that match it. Both directions take the name from Prefix, so a change there alters what is
 * created and what is found together. The sweep first collects matching names from the directory,
 * then opens, checks, locks and unlinks them one at a time.
 */
#include "platform/leftover_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <vector>

#include "platform/path_fence.h"
#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

constexpr std::size_t kNameKept = 200;  // the whole stays within NAME_MAX
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkostemp

// Name "a.txt" with tag ".new" gives ".a.txt.new-".
std::string Prefix(const std::string& name, const char* tag) {
    return "." + name.substr(0, kNameKept) + tag + "-";
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void RemoveIfLeftover(const std::string& path, std::time_t now) {
    // No link is followed and no FIFO can block the opening.
    UniqueFd fd(FencedOpen(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {};
    if (!fd.Valid() || ::fstat(fd.Get(), &held) != 0) return;
    if (!S_ISREG(held.st_mode) || held.st_uid != ::geteuid() || held.st_nlink != 1) return;
    // A modification time in the future gives a negative age, so that file stays too.
    if (now - held.st_mtime < kLeftoverAgeSeconds) return;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return;  // a live save holds it
    struct stat named {};
    // A save may have renamed its file between the open and the lock, so the name must still lead
    // to the locked inode before it is unlinked.
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(held, named)) return;
    FencedUnlink(path.c_str());
}

}  // namespace

std::string TemporaryTemplate(const std::string& directory, const std::string& name,
                              const char* tag) {
    return JoinHostPath(HostPath(directory), Prefix(name, tag) + "XXXXXX").value;
}

void RemoveLeftoverTemporaries(const std::string& directory, const std::string& name,
                               const char* tag) {
    const std::string prefix = Prefix(name, tag);
    // Names are gathered first, so that no entry is removed while the directory is being read.
    std::vector<std::string> candidates;
    {
        const std::unique_ptr<DIR, int (*)(DIR*)> listing(
            FencedOpendir(directory.empty() ? "." : directory.c_str()), ::closedir);
        if (!listing) return;
        while (const dirent* entry = ::readdir(listing.get())) {
            const std::string entryName = entry->d_name;
            // The exact length keeps out longer names that merely begin with the prefix.
            if (entryName.size() == prefix.size() + kRandomPart &&
                entryName.compare(0, prefix.size(), prefix) == 0)
                candidates.push_back(entryName);
        }
    }
    const std::time_t now = std::time(nullptr);
    for (const std::string& candidate : candidates)
        RemoveIfLeftover(JoinHostPath(HostPath(directory), candidate).value, now);
}

}  // namespace vx
