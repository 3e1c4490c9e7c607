#include "platform/file_watch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif

namespace vx {

#if defined(__linux__)

namespace {

// Writes made by another host never reach inotify (as tail -f knows).
bool OnRemoteFileSystem(const std::string& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul) {
        case 0x6969ul:      // NFS
        case 0x517Bul:      // SMB
        case 0xFF534D42ul:  // CIFS
        case 0xFE534D42ul:  // SMB2
        case 0x5346414Ful:  // AFS
        case 0x01021997ul:  // 9P
        case 0x00C36400ul:  // Ceph
        case 0x01161970ul:  // GFS2
        case 0x7461636Ful:  // OCFS2
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<FileWatch> FileWatch::Open(const std::string& path) {
    if (OnRemoteFileSystem(path)) return std::nullopt;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const uint32_t fileEvents =
        IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
    if (::inotify_add_watch(fd, path.c_str(), fileEvents) < 0) {
        ::close(fd);
        return std::nullopt;
    }
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Without it a replacement goes unseen until the old file changes.
    const int directoryWatch =
        ::inotify_add_watch(fd, directory.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    return FileWatch(fd, directoryWatch, std::move(name));
}

bool FileWatch::takeNews() {
    alignas(inotify_event) char buffer[4096];
    bool news = false;
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return news;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            const bool ofDirectory = event.wd == directoryWatch_ && directoryWatch_ >= 0;
            if (!ofDirectory || (event.len > 0 && name_ == name) ||
                (event.mask & IN_Q_OVERFLOW) != 0)
                news = true;
            at += ssize_t(sizeof(inotify_event) + event.len);
        }
    }
}

#else

std::optional<FileWatch> FileWatch::Open(const std::string&) {
    return std::nullopt;
}

bool FileWatch::takeNews() {
    return true;
}

#endif

FileWatch::FileWatch(FileWatch&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      directoryWatch_(other.directoryWatch_),
      name_(std::move(other.name_)) {}

FileWatch& FileWatch::operator=(FileWatch&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        directoryWatch_ = other.directoryWatch_;
        name_ = std::move(other.name_);
    }
    return *this;
}

FileWatch::~FileWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace vx
