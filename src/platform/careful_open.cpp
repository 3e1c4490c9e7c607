/*
 * Opens a file for writing by first taking hold of the directory entry without following links,
 * checking owner and type on that descriptor, and then opening the name for real. The two
 * descriptors must show the same device and inode, otherwise the name changed in between and the
 * work starts over. OpenCarefully follows links itself, one hop at a time, so that each link's
 * owner is checked. Failed, Refused and Opened build the result; the path in it is the last one
 * looked at, even on failure.
 */
#include "platform/careful_open.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/path_fence.h"

namespace vx {
namespace {

constexpr int kMaxLinkHops = 40;
// An entry swapped between its check and its open is looked at again, a
// few times: a neighbour who keeps swapping gets a failure, never our write.
constexpr int kMaxRaces = 8;

// The effective user counts, as it does when the kernel checks permissions.
bool OursOrRoots(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// Compared by device number, not by path, so another node for the same device is accepted as well.
bool IsNullDevice(const struct stat& info) {
    struct stat null {};
    return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           info.st_rdev == null.st_rdev;
}

bool IsDevice(const struct stat& info) {
    return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode);
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

std::string LastComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Folds ASCII letters only: accented letters in host bytes must match exactly.
char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// "Notes.txt" is a variant of "NOTES.TXT", but "NOTES.TXT" itself is not: an exact match is no
// variant.
bool IsCaseVariant(const std::string& name, const std::string& computed) {
    if (name == computed || name.size() != computed.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (FoldCase(name[i]) != FoldCase(computed[i])) return false;
    return true;
}

// The link `entry` (opened with O_PATH) names, read from the entry itself.
int ReadLink(const UniqueFd& entry, const struct stat& info, std::string& target) {
    // The spare byte shows whether the link grew: for a size of 5 the buffer holds 6, and a read
    // of 6 means the text may be cut short. A size of 0, which some file systems report, gets room
    // for PATH_MAX.
    target.assign(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = ::readlinkat(entry.Get(), "", target.data(), target.size());
    if (length < 0) return errno;
    if (size_t(length) >= target.size()) return ENAMETOOLONG;  // changed under us
    target.resize(size_t(length));
    return 0;
}

CarefulOpening Failed(CarefulOpening opening, int error) {
    opening.fd.Reset();
    opening.error = error;
    return opening;
}

CarefulOpening Refused(CarefulOpening opening, OpenRefusal refusal) {
    opening.refusal = refusal;
    return Failed(std::move(opening), RefusalErrno(refusal));
}

// The real open uses O_NONBLOCK so that it cannot hang on a FIFO; ordinary callers get the flag
// removed here.
int Blocking(const UniqueFd& fd) {
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

CarefulOpening Opened(CarefulOpening opening, UniqueFd fd, const CarefulOpenOptions& options) {
    if (::fstat(fd.Get(), &opening.info) != 0) return Failed(std::move(opening), errno);
    if (!options.allowDevices)
        if (const int error = Blocking(fd); error != 0) return Failed(std::move(opening), error);
    opening.fd = std::move(fd);
    return opening;
}

}  // namespace

int RefusalErrno(OpenRefusal refusal) {
    switch (refusal) {
        case OpenRefusal::None:
            return 0;
        case OpenRefusal::ForeignLink:
            return ELOOP;
        case OpenRefusal::DanglingLink:
            return ENOENT;
        case OpenRefusal::NotRegularFile:
            return EINVAL;
        case OpenRefusal::ForeignCaseVariant:
        case OpenRefusal::ForeignFile:
            return EPERM;
    }
    return EPERM;
}

CarefulOpening OpenCarefully(const HostPath& path, const CarefulOpenOptions& options) {
    CarefulOpening opening;
    if (path.empty()) return Failed(std::move(opening), ENOENT);
    // There is no O_TRUNC: the old contents survive the open, and shortening the file is left to
    // the caller. O_NOFOLLOW makes a link put in after the check fail with ELOOP.
    const int flags = (options.readable ? O_RDWR : O_WRONLY) | (options.append ? O_APPEND : 0) |
                      O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    std::string current = path.value;
    bool viaLink = false;
    int hops = 0;
    // Only a lost race counts towards this limit; following a link is bounded by hops instead.
    for (int races = 0; races < kMaxRaces;) {
        opening.path = HostPath(current);
        // O_PATH takes hold of the entry without opening its contents, so a device is not touched
        // and a file needs no read permission to be examined.
        const UniqueFd entry(FencedOpen(current.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.Valid()) {
            if (errno != ENOENT) return Failed(std::move(opening), errno);
            if (viaLink) return Refused(std::move(opening), OpenRefusal::DanglingLink);
            if (!options.create) return Failed(std::move(opening), ENOENT);
            // O_EXCL refuses any name that has appeared since, a link included. EEXIST then sends
            // the loop back to examine the newcomer.
            UniqueFd made(
                FencedOpen(current.c_str(), flags | O_CREAT | O_EXCL, options.createMode));
            if (made.Valid()) {
                opening.created = true;
                return Opened(std::move(opening), std::move(made), options);
            }
            if (errno != EEXIST) return Failed(std::move(opening), errno);
            ++races;
            continue;
        }
        struct stat seen {};
        if (::fstat(entry.Get(), &seen) != 0) return Failed(std::move(opening), errno);
        // Only the name the caller passed is compared, since a link's target may be called
        // anything. Root's files are refused here too, unlike in the owner checks below.
        if (!viaLink && IsCaseVariant(LastComponent(current), options.computedName) &&
            seen.st_uid != ::geteuid())
            return Refused(std::move(opening), OpenRefusal::ForeignCaseVariant);
        if (S_ISLNK(seen.st_mode)) {
            if (!OursOrRoots(seen.st_uid))
                return Refused(std::move(opening), OpenRefusal::ForeignLink);
            // Forty links are followed and the next one fails, which also ends a pair of links
            // that point at each other.
            if (++hops > kMaxLinkHops) return Failed(std::move(opening), ELOOP);
            std::string target;
            if (const int error = ReadLink(entry, seen, target); error != 0)
                return Failed(std::move(opening), error);
            // A relative target starts from the link's own directory: /home/u/a naming ../b
            // becomes /home/u/../b.
            current = target.starts_with('/') ? target : DirectoryOf(current) + target;
            viaLink = true;
            continue;
        }
        if (S_ISDIR(seen.st_mode)) return Failed(std::move(opening), EISDIR);
        if (!S_ISREG(seen.st_mode) && !IsNullDevice(seen) &&
            !(options.allowDevices && IsDevice(seen)))
            return Refused(std::move(opening), OpenRefusal::NotRegularFile);
        if (options.refuseForeignFiles && !OursOrRoots(seen.st_uid))
            return Refused(std::move(opening), OpenRefusal::ForeignFile);
        UniqueFd fd(FencedOpen(current.c_str(), flags));
        // ELOOP means a link has taken the file's place since the check, so it counts as a race
        // and not as a failure.
        if (!fd.Valid() && errno != ELOOP) return Failed(std::move(opening), errno);
        struct stat now {};
        // The same device and inode show that this descriptor is the entry whose owner and type
        // were checked.
        if (fd.Valid() && ::fstat(fd.Get(), &now) == 0 && now.st_dev == seen.st_dev &&
            now.st_ino == seen.st_ino)
            return Opened(std::move(opening), std::move(fd), options);
        ++races;
    }
    return Failed(std::move(opening), EAGAIN);
}

}  // namespace vx
