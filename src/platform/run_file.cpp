/*
 * Creates owner-only files under an exclusive flock, reads and writes them through the descriptor,
 * and removes them by name when the RunFile goes or RemoveOpenRunFiles is called. RunFile::Open
 * gets the locked descriptor from OpenLockedFile, then enters the name in a fixed table that
 * RemoveOpenRunFiles walks. Remove works in a set order: unlink, free the slot, close the
 * descriptor and with it the lock. The table is shared with signal handlers, so its atomic flags
 * say which entries may be read.
 */
#include "platform/run_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/path_fence.h"

namespace vx {
namespace {

// Paths a signal handler may unlink: fixed storage, no allocation there.
constexpr int kRegistrySlots = 16;
constexpr std::size_t kRegistryPathMax = 4096;
char gRegistryPaths[kRegistrySlots][kRegistryPathMax];
int gRegistryDirectories[kRegistrySlots];
std::atomic<bool> gRegistryUsed[kRegistrySlots];
char gOwnDirectory[kRegistryPathMax];
std::atomic<bool> gOwnDirectoryUsed;

// With AT_FDCWD the *at calls treat the name as an ordinary path, so both forms of RunFilePlace
// share the same code.
int DirectoryFd(const RunFilePlace& place) {
    return place.directory >= 0 ? place.directory : AT_FDCWD;
}

// Gives the slot taken, or -1 when the name does not fit with its terminating null or no slot is
// free; Unregister accepts -1.
int Register(const RunFilePlace& place) {
    if (place.name.size() >= kRegistryPathMax) return -1;
    for (int i = 0; i < kRegistrySlots; ++i) {
        if (gRegistryUsed[i].load()) continue;
        std::memcpy(gRegistryPaths[i], place.name.c_str(), place.name.size() + 1);
        gRegistryDirectories[i] = DirectoryFd(place);
        // Set last: a signal during the copy must not find a half-written path marked as used.
        gRegistryUsed[i].store(true);
        return i;
    }
    return -1;
}

void Unregister(int slot) {
    if (slot >= 0) gRegistryUsed[slot].store(false);
}

constexpr int kReplacedRetries = 3;

}  // namespace

void RemoveOpenRunFiles() {
    for (int i = 0; i < kRegistrySlots; ++i) {
        if (gRegistryUsed[i].load()) {
            ::unlinkat(gRegistryDirectories[i], gRegistryPaths[i], 0);
            gRegistryUsed[i].store(false);
        }
    }
    // Comes after the files, because rmdir takes only an empty directory. The exchange lets just
    // one call act on the path.
    if (gOwnDirectoryUsed.exchange(false)) ::rmdir(gOwnDirectory);
}

bool RegisterOwnRunDirectory(const char* path) {
    // The flag stays down while the path is overwritten, so a signal in between skips the
    // directory instead of reading a mixed path.
    gOwnDirectoryUsed.store(false);
    const std::size_t length = std::strlen(path);
    if (length >= kRegistryPathMax) return false;
    std::memcpy(gOwnDirectory, path, length + 1);
    gOwnDirectoryUsed.store(true);
    return true;
}

void ForgetOwnRunDirectory(const char* path) {
    if (gOwnDirectoryUsed.load() && std::strcmp(gOwnDirectory, path) == 0)
        gOwnDirectoryUsed.store(false);
}

namespace {

// Whether what stands at the name (not followed) may be taken as ours.
bool NameHeldByForeignFile(const RunFilePlace& place) {
    struct stat named {};
    if (::fstatat(DirectoryFd(place), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // Asked after a failed open, to tell a taken name from a directory that takes no file. EACCES
    // on another user's file becomes Foreign; EACCES with nothing at the name stays Error.
    return !S_ISREG(named.st_mode) || named.st_uid != ::geteuid() || named.st_nlink > 1;
}

// Inode numbers are unique only within one device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

}  // namespace

LockedFileOpening OpenLockedFile(const RunFilePlace& place) {
    LockedFileOpening opening;
    const int directory = DirectoryFd(place);
    const char* name = place.name.c_str();
    for (int attempt = 0; attempt < kReplacedRetries; ++attempt) {
        // Non-blocking: a FIFO planted at the name must not hold the shell.
        UniqueFd fd(::openat(directory, name,
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
        if (!fd.Valid()) {
            opening.error = errno;
            if (opening.error == ELOOP || NameHeldByForeignFile(place))
                opening.status = RunFileStatus::Foreign;
            return opening;
        }
        struct stat opened {};
        if (::fstat(fd.Get(), &opened) != 0) {
            opening.error = errno;
            return opening;
        }
        if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            opening.status = RunFileStatus::Foreign;
            return opening;
        }
        // The lock belongs to this open of the file, so a second open of the same name gives Busy
        // even within one process.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            opening.error = errno;
            if (opening.error == EWOULDBLOCK) opening.status = RunFileStatus::Busy;
            return opening;
        }
        struct stat named {};
        // Example: we open inode 41, its holder unlinks it and closes, and another shell creates
        // inode 57 at the name. Our lock on 41 would then protect nothing, so the descriptor is
        // closed and the name opened again.
        if (::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !SameFile(named, opened)) {
            continue;  // removed or replaced between open and lock
        }
        // Checked under the lock: a hard link made earlier would let the
        // truncation below reach another file.
        if (::fstat(fd.Get(), &opened) != 0 || opened.st_nlink > 1) {
            opening.status = RunFileStatus::Foreign;
            return opening;
        }
        // Truncation is the last step, after the lock and all tests, so a file that is refused or
        // in use keeps its content. A leftover with a wider mode is brought back to 0600 first.
        if (::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK) != 0 ||
            ((opened.st_mode & 0777) != 0600 && ::fchmod(fd.Get(), 0600) != 0) ||
            ::ftruncate(fd.Get(), 0) != 0) {
            opening.error = errno;
            return opening;
        }
        opening.status = RunFileStatus::Open;
        opening.error = 0;
        opening.fd = std::move(fd);
        return opening;
    }
    // The name was replaced on each attempt; Busy makes NameTaken true, so the caller moves on to
    // another name.
    opening.status = RunFileStatus::Busy;
    return opening;
}

void ReadFromStart(int fd, const std::function<bool(std::string_view chunk)>& consume) {
    char buffer[8192];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        // An error ends the reading just as the end of the file does; the caller is not told which
        // it was.
        if (n <= 0 || !consume(std::string_view(buffer, std::size_t(n)))) return;
        offset += n;
    }
}

RunFile::Opening RunFile::Open(const RunFilePlace& place) {
    LockedFileOpening locked = OpenLockedFile(place);
    Opening opening;
    opening.status = locked.status;
    opening.error = locked.error;
    if (locked.status != RunFileStatus::Open) return opening;
    opening.file.place_ = place;
    opening.file.fd_ = std::move(locked.fd);
    // Entered only once the file is locked and known to be ours, since the signal path unlinks by
    // name without testing again.
    opening.file.registrySlot_ = Register(place);
    return opening;
}

RunFile::~RunFile() {
    Remove();
}

// The slot goes over with the file and the source is left with -1, so only one object ever frees
// it.
RunFile::RunFile(RunFile&& other) noexcept
    : place_(std::move(other.place_)),
      fd_(std::move(other.fd_)),
      registrySlot_(std::exchange(other.registrySlot_, -1)) {}

RunFile& RunFile::operator=(RunFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is removed first; otherwise its name and table slot would outlive
        // the object.
        Remove();
        place_ = std::move(other.place_);
        fd_ = std::move(other.fd_);
        registrySlot_ = std::exchange(other.registrySlot_, -1);
    }
    return *this;
}

bool RunFile::WriteAll(std::string_view bytes) {
    // Emptied first, so shorter content leaves no tail of the old.
    if (!fd_.Valid() || ::ftruncate(fd_.Get(), 0) != 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_.Get(), bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // pwrite may take less than asked: if 4096 of 10000 bytes go out, the next call writes
        // 5904 bytes at offset 4096.
        done += std::size_t(n);
    }
    return true;
}

std::string RunFile::ReadAll() const {
    std::string out;
    if (fd_.Valid())
        ReadFromStart(fd_.Get(), [&out](std::string_view chunk) {
            out += chunk;
            return true;
        });
    return out;
}

bool RunFile::Remove() {
    if (!fd_.Valid()) return true;
    // Unlinked while still locked: no other shell can take the name meanwhile.
    // The name is only removed while it is still this file.
    struct stat opened {
    }, named{};
    bool removed = true;
    const int directory = DirectoryFd(place_);
    const char* name = place_.name.c_str();
    if (::fstat(fd_.Get(), &opened) == 0 &&
        ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)) {
        // A name that is already gone counts as removed.
        removed = ::unlinkat(directory, name, 0) == 0 || errno == ENOENT;
    }
    // Freed only after the unlink, so a signal before that point still finds the file in the
    // table.
    Unregister(std::exchange(registrySlot_, -1));
    fd_.Reset();
    return removed;
}

}  // namespace vx
