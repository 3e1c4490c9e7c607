#include "platform/recovery_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_write.h"
#include "platform/path_fence.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

constexpr char kRegistryName[] = "/recovered.lst";

bool MakePrivateDirectory(const std::string& path) {
    if (FencedMkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
               info.st_uid == ::getuid();
    }
    return false;
}

std::string Environment(const char* name) {
    const char* value = ::getenv(name);
    return value ? std::string(value) : std::string();
}

// Writes everything `produce` hands over; the errno of a failed write, or 0.
int WriteThrough(int fd, const ByteProducer& produce) {
    const ByteSink sink = [fd](std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            bytes.remove_prefix(size_t(n));
        }
        return 0;
    };
    const int error = produce(sink);
    if (error != 0) return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

HostPath UserStateDirectory() {
    std::string base = Environment("XDG_STATE_HOME");
    if (base.empty() || base[0] != '/') {
        const std::string home = Environment("HOME");
        if (home.empty()) return {};
        FencedMkdir((home + "/.local").c_str(), 0700);
        base = home + "/.local/state";
    }
    FencedMkdir(base.c_str(), 0700);
    const std::string directory = base + "/velkorix";
    return MakePrivateDirectory(directory) ? HostPath(directory) : HostPath();
}

HostPath WriteRecoveryFile(const std::string& base, const ByteProducer& produce) {
    for (int n = 0; n < 100; ++n) {
        std::string name = base + kRecoverySuffix;
        if (n > 0) name += "." + std::to_string(n);
        // Exclusive and never through a link: a planted name is passed over.
        UniqueFd fd(
            FencedOpen(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (WriteThrough(fd.Get(), produce) != 0) {
            FencedUnlink(name.c_str());
            return {};
        }
        return HostPath(name);
    }
    return {};
}

void RegisterRecoveryFile(const HostPath& file) {
    const HostPath directory = UserStateDirectory();
    if (directory.empty()) return;
    const std::string registry = directory.value + kRegistryName;
    UniqueFd fd(
        FencedOpen(registry.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return;
    const std::string line = file.value + "\n";
    WriteAllToDescriptor(fd.Get(), line.data(), line.size());
}

std::vector<std::string> TakeRegisteredRecoveryFiles() {
    std::vector<std::string> files;
    const HostPath directory = UserStateDirectory();
    if (directory.empty()) return files;
    const std::string registry = directory.value + kRegistryName;
    UniqueFd fd(FencedOpen(registry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) return files;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return files;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while (text.size() < (size_t(1) << 20) && (n = ::read(fd.Get(), buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) files.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    FencedUnlink(registry.c_str());
    return files;
}

}  // namespace vx
