#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/extended_attributes.h"
#include "platform/leftover_temporaries.h"
#include "platform/path_fence.h"
#include "platform/state_directory.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

constexpr char kNewTag[] = ".new";
constexpr char kOldTag[] = ".old";

struct Split {
    std::string directory;  // "" for the current directory
    std::string name;
};

// "/etc/fstab" gives "/etc" and "fstab", "/core" gives "/" and "core", and "a.txt" gives "" and
// "a.txt".
Split SplitHost(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

mode_t OrdinaryMode() {
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return errno;
        // A write may take fewer bytes than it was offered; the rest goes round again.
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
        // Only pieces written whole are counted; WriteInPlace cuts the file to this length.
        if (writeError == 0) written += bytes.size();
        return writeError;
    });
    return writeError != 0 ? writeError : error;
}

int Measure(const ByteProducer& produce, uint64_t& size) {
    return produce([&](std::string_view bytes) {
        size += bytes.size();
        return 0;
    });
}

int FinishFile(UniqueFd& fd) {
    // The data must be on disk before a rename makes it visible, and close is checked too because
    // some file systems report a failed write only there.
    if (::fsync(fd.Get()) != 0) return errno;
    return fd.Close() ? 0 : errno;
}

void SyncDirectory(const std::string& directory) {
    UniqueFd fd(FencedOpen(directory.empty() ? "." : directory.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

// Makes `to` hold what `from` holds, both from their start, and syncs it.
int CopyContents(int from, int to) {
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer + done, size_t(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
        at += got;
    }
    if (::ftruncate(to, at) != 0) return errno;
    return ::fsync(to) != 0 ? errno : 0;
}

// A copy of the old text, open for reading it back.
struct OldTextCopy {
    std::string path;
    UniqueFd fd;
    bool temporary = false;  // removed once the save is over
};

// A new file `to` (an existing entry of that name is replaced) holding what
// `from` holds, with `mode`.
int CopyToNewFile(int from, const std::string& to, mode_t mode, OldTextCopy& copy) {
    FencedUnlink(to.c_str());
    UniqueFd out(FencedOpen(to.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.Valid()) return errno;
    int error = CopyContents(from, out.Get());
    if (error == 0 && ::fchmod(out.Get(), mode) != 0) error = errno;
    if (error != 0) {
        FencedUnlink(to.c_str());
        return error;
    }
    copy = {to, std::move(out), false};
    return 0;
}

int CopyToTemporary(int from, const std::string& directory, const std::string& name,
                    OldTextCopy& copy) {
    std::string path = TemporaryTemplate(directory, name, kOldTag);
    UniqueFd out(FencedMkostemp(path.data(), O_CLOEXEC));
    if (!out.Valid()) return errno;
    if (const int error = CopyContents(from, out.Get()); error != 0) {
        FencedUnlink(path.c_str());
        return error;
    }
    copy = {std::move(path), std::move(out), true};
    return 0;
}

std::string BackupPathFor(const std::string& target, const std::string& extension) {
    const Split parts = SplitHost(target);
    // A leading dot starts a name, not an extension: .env keeps it whole.
    const size_t dot = parts.name.rfind('.');
    const std::string stem =
        dot == 0 || dot == std::string::npos ? parts.name : parts.name.substr(0, dot);
    return ResolveHostChild(HostPath(parts.directory), stem + extension).host.value;
}

// Keeps the old text for a write in place: as the backup when one is asked,
// else in a temporary copy beside the file, else in the user's state
// directory, so that the old text exists somewhere before it is overwritten.
int KeepOldText(int fd, const std::string& target, const struct stat& old,
                const SaveOptions& options, OldTextCopy& copy) {
    const Split parts = SplitHost(target);
    int error = 0;
    if (!options.backupExtension.empty()) {
        const std::string backup = BackupPathFor(target, options.backupExtension);
        if (backup != target && (error = CopyToNewFile(fd, backup, old.st_mode & 07777, copy)) == 0)
            return 0;
    }
    if ((error = CopyToTemporary(fd, parts.directory, parts.name, copy)) == 0) return 0;
    const HostPath state = UserStateDirectory();
    if (!state.empty() && CopyToTemporary(fd, state.value, parts.name, copy) == 0) return 0;
    return error;
}

SaveResult WriteInPlace(CarefulOpening target, const ByteProducer& produce,
                        const SaveOptions& options) {
    SaveResult result;
    result.written = target.path;
    result.inPlace = true;
    const int fd = target.fd.Get();
    uint64_t size = 0;
    if ((result.error = Measure(produce, size)) != 0) return result;
    OldTextCopy copy;
    if ((result.error = KeepOldText(fd, target.path.value, target.info, options, copy)) != 0)
        return result;
    if (!copy.temporary) result.backup = HostPath(copy.path);

    // Reserved before the first byte changes: a full disk or a quota then
    // fails here with the old text untouched (statvfs knows no quotas).
    int error = size == 0 ? 0 : ::posix_fallocate(fd, 0, off_t(size));
    if (error == EOPNOTSUPP || error == EINVAL) error = 0;  // nothing to reserve with
    const bool reserved = error == 0;
    uint64_t written = 0;
    if (error == 0) error = ::lseek(fd, 0, SEEK_SET) == 0 ? Produce(fd, produce, written) : errno;
    if (error == 0 && ::ftruncate(fd, off_t(written)) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    result.error = error;
    if (error != 0) {
        const int restored = reserved ? CopyContents(copy.fd.Get(), fd)
                                      : (::ftruncate(fd, target.info.st_size) != 0 ? errno : 0);
        if (restored != 0) {
            result.oldTextCopy = HostPath(copy.path);
            return result;  // the copy stays: it is all that holds the old text
        }
    }
    if (copy.temporary) FencedUnlink(copy.path.c_str());
    if (error == 0) result.saved = IdentityOfDescriptor(fd);
    return result;
}

// The null device: written as it is.
SaveResult WriteToDevice(CarefulOpening target, const ByteProducer& produce) {
    SaveResult result;
    result.written = target.path;
    uint64_t written = 0;
    result.error = Produce(target.fd.Get(), produce, written);
    if (result.error == 0 && !target.fd.Close()) result.error = errno;
    return result;
}

SaveResult Refused(SaveResult result, const CarefulOpening& target) {
    result.error = target.error;
    result.refusal = target.refusal;
    result.written = target.path;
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
    if (path.empty() || path.value.find('\0') != std::string::npos) {
        result.error = path.empty() ? ENOENT : EINVAL;
        return result;
    }
    CarefulOpenOptions careful;
    careful.readable = true;  // the old text is copied from it when written in place
    careful.computedName = options.computedName;
    CarefulOpening old = OpenCarefully(path, careful);
    const bool exists = old.Ok();
    if (!exists && (old.refusal != OpenRefusal::None || old.error != ENOENT))
        return Refused(result, old);
    const std::string target = old.path.value;
    result.written = old.path;
    if (exists) {
        if (!S_ISREG(old.info.st_mode)) return WriteToDevice(std::move(old), produce);
        if ((old.info.st_mode & 0222) == 0) {
            result.error = EACCES;
            return result;
        }
    }
    const bool document = options.kind == SaveKind::Document;
    if (exists && document && old.info.st_nlink > 1)
        return WriteInPlace(std::move(old), produce, options);

    const Split parts = SplitHost(target);
    RemoveLeftoverTemporaries(parts.directory, parts.name, kNewTag);
    std::string temporary = TemporaryTemplate(parts.directory, parts.name, kNewTag);
    UniqueFd fd(FencedMkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid()) {
        // A writable file in a directory the user cannot write.
        if (exists && document && (errno == EACCES || errno == EPERM))
            return WriteInPlace(std::move(old), produce, options);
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
    const auto inPlaceInstead = [&] {
        fd.Reset();
        FencedUnlink(temporary.c_str());
        return WriteInPlace(std::move(old), produce, options);
    };

    // A file of the program's own may change owner; a document may not.
    if (exists && (old.info.st_uid != ::geteuid() || old.info.st_gid != ::getegid()) &&
        ::fchown(fd.Get(), old.info.st_uid, old.info.st_gid) != 0 && document)
        return inPlaceInstead();
    const mode_t mode = exists                     ? old.info.st_mode & 07777
                        : options.ownerOnlyWhenNew ? 0600
                                                   : OrdinaryMode();
    if (::fchmod(fd.Get(), mode) != 0) return discard(errno);
    // After the mode: an ACL is kept in step with the mode bits.
    if (exists && document && CopyExtendedAttributes(old.fd.Get(), fd.Get()) != 0)
        return inPlaceInstead();
    uint64_t written = 0;
    if (const int error = Produce(fd.Get(), produce, written); error != 0) return discard(error);
    if (const int error = FinishFile(fd); error != 0) return discard(error);

    if (exists && !options.backupExtension.empty()) {
        // A second name for the old inode: instant, and the rename below
        // leaves it holding the old text. A failed backup does not stop the save.
        const std::string backup = BackupPathFor(target, options.backupExtension);
        OldTextCopy copy;
        if (backup != target) {
            FencedUnlink(backup.c_str());
            if (FencedLink(target.c_str(), backup.c_str()) == 0 ||
                CopyToNewFile(old.fd.Get(), backup, mode, copy) == 0) {
                result.backup = HostPath(backup);
            }
        }
    }
    if (FencedRename(temporary.c_str(), target.c_str()) != 0) return discard(errno);
    SyncDirectory(parts.directory);
    result.saved = IdentityOfDescriptor(lockHolder.Get());
    return result;
}

}  // namespace vx
