#include "shell/config_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace vx {
namespace {

// Symbolic-link chains longer than this are taken for a loop, as the kernel does.
constexpr int kMaxLinkHops = 40;

// Closes on every path out of a function.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Valid() const { return fd_ >= 0; }
    // Reports the error of close(2), which is where a full disk may show.
    int Close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links to the file that is really written; a
// dangling link gives the path where its target will be created.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= link.size()) return ENAMETOOLONG;
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    return ELOOP;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int ReadAll(const std::string& path, std::string& bytes) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return errno;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Creates a fresh file beside `target`, under a name no other file has.
int CreateSibling(const std::string& target, mode_t mode, std::string& name, int& fd) {
    static unsigned counter = 0;
    const std::string stem =
        DirectoryOf(target) + "/." + BaseNameOf(target) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(++counter);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return 0;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    name.clear();  // nothing of ours to remove
    return error;
}

// Writes the whole of `bytes` into a new sibling file and makes it durable.
int WriteSibling(const std::string& target, std::string_view bytes, mode_t mode, std::string& name,
                 Descriptor& out) {
    int raw = -1;
    if (const int error = CreateSibling(target, mode, name, raw)) return error;
    out.Reset(raw);
    int error = WriteAll(out.Get(), bytes);
    if (error == 0 && ::fsync(out.Get()) != 0) error = errno;
    return error;
}

void SyncDirectory(const std::string& target) {
    Descriptor dir(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) ::fsync(dir.Get());
}

// The owner of `target` could not be given to a new file: keep a copy of the
// old text beside it while the new text is written over it in place.
int WriteInPlace(const std::string& target, std::string_view bytes) {
    std::string old;
    if (const int error = ReadAll(target, old)) return error;
    std::string backupName;
    Descriptor backup(-1);
    if (const int error = WriteSibling(target, old, S_IRUSR | S_IWUSR, backupName, backup)) {
        if (!backupName.empty()) ::unlink(backupName.c_str());
        return error;
    }
    backup.Close();
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) {
        ::unlink(backupName.c_str());
        return errno;
    }
    int error = WriteAll(fd.Get(), bytes);
    if (error == 0 && ::fsync(fd.Get()) != 0) error = errno;
    if (const int closeError = fd.Close(); error == 0) error = closeError;
    if (error == 0) ::unlink(backupName.c_str());  // else the backup holds the old text
    return error;
}

FileSaveResult Save(const std::string& path, std::string_view bytes, mode_t newFileMode) {
    std::string target;
    if (const int error = FollowLinks(path, target)) return {error};

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return {errno};
    if (exists) {
        if (!S_ISREG(old.st_mode)) return {EINVAL};
        if (::access(target.c_str(), W_OK) != 0) return {errno};
    }

    std::string tempName;
    Descriptor temp(-1);
    const mode_t createMode = exists ? (S_IRUSR | S_IWUSR) : newFileMode;
    int error = WriteSibling(target, bytes, createMode, tempName, temp);
    if (error == 0 && exists) {
        if (::fchmod(temp.Get(), old.st_mode & 07777) != 0) error = errno;
        struct stat made {};
        if (error == 0 && ::fstat(temp.Get(), &made) != 0) error = errno;
        if (error == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(temp.Get(), old.st_uid, old.st_gid) != 0) {
            temp.Close();
            ::unlink(tempName.c_str());
            return {WriteInPlace(target, bytes)};
        }
    }
    if (const int closeError = temp.Close(); error == 0) error = closeError;
    if (error == 0 && ::rename(tempName.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        if (!tempName.empty()) ::unlink(tempName.c_str());
        return {error};
    }
    SyncDirectory(target);
    return {};
}

}  // namespace

std::string FileSaveResult::Describe() const {
    return error == 0 ? std::string("written") : std::string(std::strerror(error));
}

FileSaveResult SaveFileAtomically(const std::string& path, std::string_view bytes,
                                  mode_t newFileMode) {
    if (path.empty()) return {ENOENT};
    return Save(path, bytes, newFileMode);
}

}  // namespace vx
