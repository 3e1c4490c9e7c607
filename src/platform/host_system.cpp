/*
 * Wraps system calls and /proc so that callers see CP437 text, host paths and optionals instead of
 * errno. Paths the user wrote pass through ResolvePath before the system sees them, while
 * overloads taking a HostPath go straight to it. There is no state of its own: the current
 * directory and the environment belong to the whole process, so a change made here shows in later
 * calls to the readers.
 */
#include "platform/host_system.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/host_charset.h"

extern char** environ;

namespace vx {
namespace {

// Reads lines of the form "MemAvailable: 8000000 kB", giving 8000000 * 1024 bytes. Lines without a
// unit fail the extraction and are passed over; a file that cannot be opened yields no lines,
// hence nullopt.
std::optional<uint64_t> MemAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, unit;
        uint64_t value = 0;
        if (fields >> key >> value >> unit && key == "MemAvailable:" && unit == "kB") {
            return value * 1024;
        }
    }
    return std::nullopt;
}

// Only ever lowers `figure`; an unlimited resource or a failed query leaves it as it was.
void CapByLimit(uint64_t& figure, int resource) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        figure = std::min<uint64_t>(figure, limit.rlim_cur);
    }
}

}  // namespace

std::optional<uint64_t> FreeDiskSpace(const HostPath& path) {
    struct statvfs info {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &info) != 0) return std::nullopt;
    // f_bavail leaves out the blocks reserved for root, and it counts in units of f_frsize, not
    // f_bsize. Both are widened before the product so that it cannot wrap in 32 bits.
    return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

std::optional<uint64_t> FreeDiskSpace(std::string_view path) {
    const ResolvedPath resolved = ResolvePath(path);
    if (resolved.lookup == PathLookup::NoSuchDrive) return std::nullopt;
    // A file not yet created lives in the nearest directory that exists.
    HostPath probe = resolved.host;
    // Climbs one component per turn: "/a/b/c", "/a/b", "/a", "/". A relative "x/y" goes to "x" and
    // then to the empty path, which the other overload asks about as ".". Those two ends stop the
    // loop.
    for (;;) {
        if (const auto space = FreeDiskSpace(probe)) return space;
        if (probe.empty() || probe.value == "/") return std::nullopt;
        const size_t slash = probe.value.rfind('/');
        probe = HostPath(slash == std::string::npos ? ""
                         : slash == 0               ? "/"
                                                    : probe.value.substr(0, slash));
    }
}

HostPath CurrentHostDirectory() {
    std::string buffer(256, '\0');
    // ERANGE means only that the buffer is too small, so it doubles (256, 512, ...); any other
    // error gives the empty path.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return HostPath();
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return HostPath(buffer);
}

std::string CurrentDirectory() {
    const HostPath host = CurrentHostDirectory();
    return host.empty() ? std::string() : WithTrailingSeparator(DisplayPath(host));
}

std::optional<char> CurrentDrive() {
    return ActiveDriveMap().DriveOfHostPath(CurrentHostDirectory().value);
}

std::string ExpandFullPath(std::string_view path) {
    return ExpandPath(path, CurrentDirectory());
}

bool ChangeHostDirectory(const HostPath& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

// chdir acts on the whole process, so relative host paths used afterwards start from the new
// directory.
bool ChangeDirectory(std::string_view path) {
    const ResolvedPath resolved = ResolvePath(path);
    return resolved.Found() && ChangeHostDirectory(resolved.host);
}

std::optional<std::string> GetEnvironment(std::string_view name) {
    const char* value = std::getenv(Cp437ToHost(name).c_str());
    // A variable that is set but empty comes back as an empty string, not as nullopt.
    if (value == nullptr) return std::nullopt;
    return HostToCp437(value).text;
}

bool SetEnvironment(std::string_view name, std::string_view value) {
    const std::string hostName = Cp437ToHost(name);
    // The name is checked after conversion, in the form the system gets. An '=' would blur where
    // the name ends in "NAME=value".
    if (hostName.empty() || hostName.find('=') != std::string::npos) return false;
    if (value.empty()) return ::unsetenv(hostName.c_str()) == 0;
    return ::setenv(hostName.c_str(), Cp437ToHost(value).c_str(), 1) == 0;
}

std::vector<std::string> EnvironmentList() {
    std::vector<std::string> list;
    // `environ` itself may be null, for instance after clearenv().
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        list.push_back(HostToCp437(*entry).text);
    }
    return list;
}

std::optional<std::string> GetHostEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void RemoveHostEnvironment(std::string_view name, EnvironmentRemoval how) {
    // Names are copied first and removed afterwards: unsetenv shifts the entries of `environ`, so
    // removing during the walk could skip some. With `prefix`, "LC_" takes "LC_ALL" and "LC_CTYPE"
    // alike.
    std::vector<std::string> names;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view key = text.substr(0, text.find('='));
        if (key == name || (how.prefix && key.substr(0, name.size()) == name)) {
            names.emplace_back(key);
        }
    }
    for (const std::string& key : names) ::unsetenv(key.c_str());
}

// Inode numbers are unique only within one device, so both must agree. An empty path or a failed
// stat gives false, even when both texts are equal.
bool SameHostFile(const HostPath& a, const HostPath& b) {
    struct stat first {};
    struct stat second {};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
           ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void KeepOutOfCoreDumps() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

MemoryFigures QueryMemory() {
    MemoryFigures figures;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    // Without the kernel's own estimate the count of free pages serves; sysconf's -1 on failure
    // turns into 0 here instead of a huge unsigned number.
    figures.freeBytes = MemAvailable().value_or(
        pageSize > 0 && pages > 0 ? uint64_t(pageSize) * uint64_t(pages) : 0);
    // Starts from the free memory and is then capped: 8 GiB free under an address space limit of 2
    // GiB gives 2 GiB.
    figures.largestBlock = figures.freeBytes;
    CapByLimit(figures.largestBlock, RLIMIT_AS);
    CapByLimit(figures.largestBlock, RLIMIT_DATA);
    return figures;
}

LocalDateTime CurrentDateTime() {
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0. Seconds and hundredths come from the same
    // reading, so they belong together; 987654 microseconds give 98.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1,        local.tm_mday,
                         local.tm_wday,        local.tm_hour,           local.tm_min,
                         local.tm_sec,         int(now.tv_usec / 10000)};
}

}  // namespace vx
