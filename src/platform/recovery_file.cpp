/*
 * Saves text under a free recovery name and keeps a list of such files, one path per line, in the
 * user's state directory. Recovery files and the list are both created by CreateFresh and filled
 * by WriteThrough, so success is reported only after an fsync. Registering reads the old list,
 * writes old and new entries to a second file and renames that over the list. Without a state
 * directory, registering fails and the list reads as empty.
 */
#include "platform/recovery_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_write.h"
#include "platform/path_fence.h"
#include "platform/state_directory.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

constexpr char kListName[] = "/recovered.lst";
// Checked before each read of up to 4096 bytes, so the text held can pass this 1 MiB by at most
// 4095 bytes.
constexpr size_t kListLimit = size_t(1) << 20;

// What was opened is a regular file of the user's (checked on the
// descriptor, not the name).
bool OwnRegularFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// A listed path is used by a later process with its own current directory, so a relative one is
// completed here: "a.txt" in "/home" gives "/home/a.txt", and in "/" just "/a.txt". When getcwd
// fails the path stays relative.
std::string FullPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char directory[4096];
    if (!::getcwd(directory, sizeof directory)) return path;
    const std::string base = directory;
    return base + (base.back() == '/' ? "" : "/") + path;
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
            // write may take only part of the bytes; the rest goes into the next round.
            bytes.remove_prefix(size_t(n));
        }
        return 0;
    };
    const int error = produce(sink);
    if (error != 0) return error;
    // An error in bringing the data to the disk may show only here, after every write has
    // succeeded.
    return ::fsync(fd) == 0 ? 0 : errno;
}

// A new file of the user's at `name`, exclusively and never through a link.
UniqueFd CreateFresh(const std::string& name) {
    // O_EXCL makes a name that is taken, even by a dangling link, fail with EEXIST, which
    // WriteRecoveryFile uses to move on to the next name.
    UniqueFd fd(
        FencedOpen(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() >= 0 && !OwnRegularFile(fd.Get())) return UniqueFd();
    return fd;
}

std::string ListPath() {
    const HostPath directory = UserStateDirectory();
    return directory.empty() ? std::string() : directory.value + kListName;
}

}  // namespace

HostPath WriteRecoveryFile(const std::string& base, const ByteProducer& produce) {
    // For base "a.txt" the names tried are a.txt.vx-recover, then a.txt.vx-recover.1 up to .99.
    // Only a taken name leads to the next; any other error would meet the later names too and ends
    // the search.
    for (int n = 0; n < 100; ++n) {
        std::string name = base + kRecoverySuffix;
        if (n > 0) name += "." + std::to_string(n);
        // A planted name is passed over.
        const UniqueFd fd = CreateFresh(name);
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (WriteThrough(fd.Get(), produce) != 0) {
            // A partly written file is removed, so it cannot pass for the whole text.
            FencedUnlink(name.c_str());
            return {};
        }
        return HostPath(FullPath(name));
    }
    return {};
}

bool RegisterRecoveryFiles(const std::vector<HostPath>& files) {
    const std::string list = ListPath();
    if (list.empty()) return false;
    std::string text;
    for (const HostPath& listed : RegisteredRecoveryFiles()) text += listed.value + "\n";
    for (const HostPath& file : files) text += file.value + "\n";
    // Written afresh beside the list and renamed over it: whatever a name
    // there was is replaced, never written through.
    const std::string fresh = list + "." + std::to_string(::getpid());
    // A leftover from an earlier process with the same id would make the exclusive create fail.
    FencedUnlink(fresh.c_str());
    const UniqueFd fd = CreateFresh(fresh);
    if (fd.Get() < 0) return false;
    const ByteProducer produce = [&text](const ByteSink& write) { return write(text); };
    if (WriteThrough(fd.Get(), produce) != 0 || FencedRename(fresh.c_str(), list.c_str()) != 0) {
        FencedUnlink(fresh.c_str());
        return false;
    }
    return true;
}

std::vector<HostPath> RegisteredRecoveryFiles() {
    std::vector<HostPath> files;
    const std::string list = ListPath();
    if (list.empty()) return files;
    // O_NONBLOCK keeps a FIFO at this name from hanging the open; the check on the descriptor then
    // turns it away.
    const UniqueFd fd(FencedOpen(list.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0 || !OwnRegularFile(fd.Get())) return files;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while (text.size() < kListLimit && (n = ::read(fd.Get(), buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty lines are skipped, and a last line without a newline still counts: "/a\n\n/b"
        // gives /a and /b.
        if (end > start) files.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

void ForgetRecoveryFiles() {
    const std::string list = ListPath();
    if (!list.empty()) FencedUnlink(list.c_str());
}

}  // namespace vx
