#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/leftover_temporaries.h"
#include "platform/path_fence.h"
#include "platform/recovery_file.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr char kNewTag[] = ".new";

struct Split {
    std::string directory;  // "" for the current directory
    std::string name;
};

Split SplitHost(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string InDirectory(const std::string& directory, const std::string& name) {
    return JoinHostPath(HostPath(directory), name).value;
}

// Follows symbolic links to the path that is finally written; a dangling
// link leads to the file it names, which is then created.
int FollowLinks(std::string& path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        std::string link(size_t(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return errno;
        if (size_t(length) >= link.size()) return ENAMETOOLONG;  // changed under us
        link.resize(size_t(length));
        path = link.front() == '/' ? link : InDirectory(SplitHost(path).directory, link);
    }
    return ELOOP;
}

bool MayWrite(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

mode_t OrdinaryMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return errno;
        bytes.remove_prefix(size_t(done));
    }
    return 0;
}

// Runs the producer into `fd`; the first failure, of a write or of the
// producer itself, is the result.
int Produce(int fd, const ByteProducer& produce, uint64_t& written) {
    int writeError = 0;
    const int error = produce([&](std::string_view bytes) {
        writeError = WriteAll(fd, bytes);
        if (writeError == 0) written += bytes.size();
        return writeError;
    });
    return writeError != 0 ? writeError : error;
}

int FinishFile(UniqueFd& fd) {
    if (::fsync(fd.Get()) != 0) return errno;
    return fd.Close() ? 0 : errno;
}

void SyncDirectory(const std::string& directory) {
    UniqueFd fd(FencedOpen(directory.empty() ? "." : directory.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

// Copies `from` to a new file `to` (an existing `to` is replaced) with `mode`.
int CopyFile(const std::string& from, const std::string& to, mode_t mode) {
    UniqueFd in(FencedOpen(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) return errno;
    FencedUnlink(to.c_str());
    UniqueFd out(
        FencedOpen(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.Valid()) return errno;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        int error = got < 0 ? errno : 0;
        if (error == 0 && got > 0)
            error = WriteAll(out.Get(), std::string_view(buffer, size_t(got)));
        if (error != 0) {
            FencedUnlink(to.c_str());
            return error;
        }
        if (got == 0) break;
    }
    const int error = ::fchmod(out.Get(), mode) != 0 ? errno : FinishFile(out);
    if (error != 0) FencedUnlink(to.c_str());
    return error;
}

std::string BackupPathFor(const std::string& target, const std::string& extension) {
    const Split parts = SplitHost(target);
    const size_t dot = parts.name.rfind('.');
    const std::string name = parts.name.substr(0, dot) + extension;
    return ResolveHostChild(HostPath(parts.directory), name).host.value;
}

// The owner could not be kept: keep a copy of the old text, then overwrite.
SaveResult WriteInPlace(const std::string& target, const struct stat& old,
                        const ByteProducer& produce, const SaveOptions& options) {
    SaveResult result;
    result.written = HostPath(target);
    result.inPlace = true;
    std::string backup;
    bool temporaryBackup = false;
    if (!options.backupExtension.empty()) backup = BackupPathFor(target, options.backupExtension);
    if (backup.empty() || backup == target) {
        const Split parts = SplitHost(target);
        backup = TemporaryTemplate(parts.directory, parts.name, ".old");
        UniqueFd reserved(FencedMkostemp(backup.data(), O_CLOEXEC));
        if (!reserved.Valid()) {
            result.error = errno;
            return result;
        }
        temporaryBackup = true;
    }
    int copied = CopyFile(target, backup, old.st_mode & 07777);
    if (copied != 0 && !temporaryBackup) {
        // A directory the user cannot write holds no copy: the state
        // directory keeps it instead, so that the old text is never lost.
        const HostPath state = UserStateDirectory();
        if (!state.empty()) {
            std::string elsewhere = TemporaryTemplate(state.value, SplitHost(target).name, ".old");
            UniqueFd reserved(FencedMkostemp(elsewhere.data(), O_CLOEXEC));
            if (reserved.Valid()) {
                copied = CopyFile(target, elsewhere, old.st_mode & 07777);
                if (copied == 0) {
                    backup = std::move(elsewhere);
                } else {
                    FencedUnlink(elsewhere.c_str());
                }
            }
        }
    }
    if (copied != 0) {
        if (temporaryBackup) FencedUnlink(backup.c_str());
        result.error = copied;
        return result;
    }
    result.backup = HostPath(backup);

    UniqueFd fd(FencedOpen(target.c_str(), O_WRONLY | O_CLOEXEC));
    uint64_t written = 0;
    int error = fd.Valid() ? Produce(fd.Get(), produce, written) : errno;
    if (error == 0 && ::ftruncate(fd.Get(), off_t(written)) != 0) error = errno;
    if (error == 0) error = FinishFile(fd);
    result.error = error;
    if (error == 0 && temporaryBackup) {
        FencedUnlink(backup.c_str());
        result.backup = HostPath();
    }
    return result;  // on failure the backup stays: it holds the old text
}

// Devices and the like (NUL is /dev/null) are written as they are.
SaveResult WriteToSpecialFile(const std::string& target, const ByteProducer& produce) {
    SaveResult result;
    result.written = HostPath(target);
    UniqueFd fd(FencedOpen(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    uint64_t written = 0;
    result.error = fd.Valid() ? Produce(fd.Get(), produce, written) : errno;
    if (result.error == 0 && !fd.Close()) result.error = errno;
    return result;
}

}  // namespace

SaveResult SaveFileAtomically(const HostPath& path, std::string_view bytes,
                              const SaveOptions& options) {
    return SaveFileAtomically(
        path, [bytes](const ByteSink& write) { return write(bytes); }, options);
}

SaveResult SaveFileAtomically(const HostPath& path, const ByteProducer& produce,
                              const SaveOptions& options) {
    SaveResult result;
    std::string target = path.value;
    if (target.empty() || target.find('\0') != std::string::npos) {
        result.error = target.empty() ? ENOENT : EINVAL;
        return result;
    }
    if (options.refuseLinks) {
        struct stat entry {};
        if (::lstat(target.c_str(), &entry) == 0) {
            if (S_ISLNK(entry.st_mode))
                result.error = ELOOP;
            else if (!S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid())
                result.error = EPERM;
            if (result.error != 0) return result;
        }
    } else if ((result.error = FollowLinks(target)) != 0) {
        return result;
    }
    result.written = HostPath(target);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            result.error = EISDIR;
            return result;
        }
        if (!S_ISREG(old.st_mode)) return WriteToSpecialFile(target, produce);
        if (!MayWrite(target, old)) {
            result.error = EACCES;
            return result;
        }
    }

    const Split parts = SplitHost(target);
    RemoveLeftoverTemporaries(parts.directory, parts.name, kNewTag);
    std::string temporary = TemporaryTemplate(parts.directory, parts.name, kNewTag);
    UniqueFd fd(FencedMkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid()) {
        // A writable file in a directory the user cannot write.
        if (exists && (errno == EACCES || errno == EPERM))
            return WriteInPlace(target, old, produce, options);
        result.error = errno;
        return result;
    }
    // Held until the rename, through a second descriptor that outlives the
    // first one's close: an unlocked temporary is a leftover to any save.
    ::flock(fd.Get(), LOCK_EX | LOCK_NB);
    const UniqueFd lockHolder(::dup(fd.Get()));
    const auto discard = [&](int error) {
        fd.Reset();
        FencedUnlink(temporary.c_str());
        result.error = error;
        return result;
    };

    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
        fd.Reset();
        FencedUnlink(temporary.c_str());
        return WriteInPlace(target, old, produce, options);
    }
    const mode_t mode = exists                     ? old.st_mode & 07777
                        : options.ownerOnlyWhenNew ? 0600
                                                   : OrdinaryMode();
    if (::fchmod(fd.Get(), mode) != 0) return discard(errno);
    uint64_t written = 0;
    if (const int error = Produce(fd.Get(), produce, written); error != 0) return discard(error);
    if (const int error = FinishFile(fd); error != 0) return discard(error);

    if (exists && !options.backupExtension.empty()) {
        // A second name for the old inode: instant, and the rename below
        // leaves it holding the old text. A failed backup does not stop the save.
        const std::string backup = BackupPathFor(target, options.backupExtension);
        if (backup != target) {
            FencedUnlink(backup.c_str());
            if (FencedLink(target.c_str(), backup.c_str()) == 0 ||
                CopyFile(target, backup, old.st_mode & 07777) == 0) {
                result.backup = HostPath(backup);
            }
        }
    }
    if (FencedRename(temporary.c_str(), target.c_str()) != 0) return discard(errno);
    SyncDirectory(parts.directory);
    return result;
}

}  // namespace vx
