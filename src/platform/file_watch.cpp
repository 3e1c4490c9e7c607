/*
 * Tells whether a watched file may have changed, using inotify on Linux; elsewhere Open gives no
 * watch. One descriptor carries two watches, one on the file and one on its directory, which
 * notices a new file arriving under the same name. watch() replaces any earlier pair, and
 * takeNews() drains the queue and reduces it to one yes or no. The object owns the descriptor, and
 * -1 marks a descriptor or watch it does not have.
 */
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
    // A failed query counts as local; adding the watch then decides.
    if (::statfs(path.c_str(), &info) != 0) return false;
    // The type of f_type varies by platform; keeping the low 32 bits lets a sign-extended
    // 0xFF534D42 still match its case.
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

std::optional<FileWatch> FileWatch::Open() {
    // takeNews relies on the non-blocking mode: its loop ends when a read finds nothing queued.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return FileWatch(fd);
}

bool FileWatch::watch(const std::string& path) {
    stop();
    if (OnRemoteFileSystem(path)) return false;
    constexpr uint32_t kFileEvents =
        IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
    fileWatch_ = ::inotify_add_watch(descriptor_, path.c_str(), kFileEvents);
    if (fileWatch_ < 0) return false;
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash);
    // For "/etc/motd" the directory is "/etc" and the name "motd"; takeNews compares directory
    // events with this name.
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    // Without it a replacement goes unseen until the old file changes.
    directoryWatch_ =
        ::inotify_add_watch(descriptor_, directory.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    return true;
}

void FileWatch::stop() {
    // News of these watches still queued no longer counts (takeNews).
    if (fileWatch_ >= 0) ::inotify_rm_watch(descriptor_, fileWatch_);
    if (directoryWatch_ >= 0) ::inotify_rm_watch(descriptor_, directoryWatch_);
    fileWatch_ = directoryWatch_ = -1;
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
            // An overflow means events were lost, so it counts as news. Its watch number is -1, as
            // is an unset watch, hence the checks for >= 0.
            if ((event.mask & IN_Q_OVERFLOW) != 0 || (event.wd == fileWatch_ && fileWatch_ >= 0) ||
                (event.wd == directoryWatch_ && directoryWatch_ >= 0 && event.len > 0 &&
                 name_ == name))
                news = true;
            // Records vary in length: with a 16-byte header and a len of 16, the next one starts
            // 32 bytes on.
            at += ssize_t(sizeof(inotify_event) + event.len);
        }
    }
}

#else

std::optional<FileWatch> FileWatch::Open() {
    return std::nullopt;
}

bool FileWatch::watch(const std::string&) {
    return false;
}

void FileWatch::stop() {}

// Without inotify a change cannot be ruled out, so the answer is yes.
bool FileWatch::takeNews() {
    return true;
}

#endif

// The source is left with -1, so its destructor does not close the descriptor taken over.
FileWatch::FileWatch(FileWatch&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      fileWatch_(std::exchange(other.fileWatch_, -1)),
      directoryWatch_(std::exchange(other.directoryWatch_, -1)),
      name_(std::move(other.name_)) {}

FileWatch& FileWatch::operator=(FileWatch&& other) noexcept {
    if (this != &other) {
        // Closing an inotify descriptor also drops its watches, so stop() is not needed first.
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        fileWatch_ = std::exchange(other.fileWatch_, -1);
        directoryWatch_ = std::exchange(other.directoryWatch_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

FileWatch::~FileWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace vx
