#include "host.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/cp437.h"

namespace vx::cmd {
namespace {

// Far beyond any batch file the shell writes, and beyond what `sh -c` takes.
constexpr size_t kMaxBatchBytes = size_t(1) << 20;

std::string BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string SelfPath(const char* argv0) {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length > 0) return std::string(buffer.data(), size_t(length));
    if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr &&
        realpath(argv0, buffer.data()) != nullptr) {
        return buffer.data();
    }
    return kProgramName;
}

bool IsSelf(std::string_view word, const char* argv0) {
    const std::string path(word);
    struct stat self {};
    struct stat other {};
    if (stat("/proc/self/exe", &self) == 0 && stat(path.c_str(), &other) == 0) {
        return self.st_dev == other.st_dev && self.st_ino == other.st_ino;
    }
    const std::string name = BaseName(path);
    return name == kProgramName || (argv0 != nullptr && name == BaseName(argv0));
}

bool HostIsUtf8() {
    const auto names_utf8 = [](const char* value) {
        std::string upper = Cp437UpperCase(value);
        return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
    };
    if (const char* charset = getenv("VELKORIX_CHARSET"); charset != nullptr) {
        const std::string upper = Cp437UpperCase(charset);
        return upper == "UTF-8" || upper == "UTF8";
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = getenv(variable);
        if (value != nullptr && *value != '\0') return names_utf8(value);
    }
    return false;
}

BatchFile ReadBatchFile(const std::string& name) {
    BatchFile file;
    file.path = name;
    std::vector<std::string> candidates{name};
    const std::string upper = Cp437UpperCase(name);
    if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".BAT") != 0) {
        candidates.push_back(name + ".BAT");
        candidates.push_back(name + ".bat");
    }
    bool found = false;
    for (const std::string& candidate : candidates) {
        if (IsRegularFile(candidate)) {
            file.path = candidate;
            found = true;
            break;
        }
    }
    if (!found) return file;

    const Descriptor fd(open(file.path.c_str(), O_RDONLY | O_CLOEXEC));
    file.status = BatchRead::Unreadable;
    if (fd.get() < 0) {
        file.error = std::strerror(errno);
        return file;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            file.error = std::strerror(errno);
            return file;
        }
        if (got == 0) break;
        file.text.append(buffer, size_t(got));
        if (file.text.size() > kMaxBatchBytes) {
            file.error = "file too large";
            return file;
        }
    }
    file.status = BatchRead::Ok;
    return file;
}

}  // namespace vx::cmd
