/*
 * Builds DOS attributes, sizes and packed times from POSIX stat results. Paths the user wrote are
 * resolved first and then share the code for host paths, so both routes give the same attributes.
 * The time type converts between separate fields and the 32-bit packed form, and the filter test
 * works on attribute bits alone.
 */
#include "platform/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vx {
namespace {

// Trailing slashes are skipped, so "/a/.b//" gives ".b"; "/" alone gives an empty component, which
// cannot count as hidden.
std::string_view LastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The year takes 7 bits, month 4, day 5, then hour 5, minute 6 and half-seconds 5. For 1999-12-31
// 23:59:58 the date word is 0x279F and the time word 0xBF7D, giving 0x279FBF7D. An odd second is
// rounded down, so 59 comes back as 58.
uint32_t DosDateTime::Packed() const {
    const int years = std::clamp(year, 1980, 2107) - 1980;
    const uint32_t date = uint32_t(years << 9 | (month & 0x0F) << 5 | (day & 0x1F));
    const uint32_t time =
        uint32_t((hour & 0x1F) << 11 | (minute & 0x3F) << 5 | ((second / 2) & 0x1F));
    return date << 16 | time;
}

DosDateTime DosDateTime::FromPacked(uint32_t packed) {
    const uint32_t date = packed >> 16, time = packed & 0xFFFF;
    return DosDateTime{int(1980 + (date >> 9)), int((date >> 5) & 0x0F), int(date & 0x1F),
                       int(time >> 11),         int((time >> 5) & 0x3F), int((time & 0x1F) * 2)};
}

DosDateTime DosDateTime::FromLocalTime(std::time_t time) {
    std::tm local{};
    // A time that cannot be converted yields the default date, 1980-01-01 at midnight.
    if (::localtime_r(&time, &local) == nullptr) return DosDateTime{};
    return DosDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<FileInfo> StatHostEntry(const HostPath& path) {
    struct stat info {};
    const char* name = path.empty() ? "." : path.c_str();
    // The lstat fallback keeps a dangling link visible. Its mode is that of a link, so neither the
    // directory nor the archive bit is set and the size stays 0.
    if (::stat(name, &info) != 0 && ::lstat(name, &info) != 0) return std::nullopt;

    FileInfo result;
    if (S_ISDIR(info.st_mode)) result.attributes |= fa::kDirectory;
    if (S_ISREG(info.st_mode)) {
        result.attributes |= fa::kArchive;
        result.size = uint64_t(info.st_size);
    }
    // Asked of the system, so that ACLs and read-only mounts count; a file
    // that nobody may write is read-only for root too, as in DOS.
    if ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) {
        result.attributes |= fa::kReadOnly;
    }
    const std::string_view last = LastComponent(path.value);
    // The length test excludes "." and the comparison excludes "..", which are directory
    // references and not hidden names.
    if (last.size() > 1 && last.front() == '.' && last != "..") result.attributes |= fa::kHidden;
    result.modified = info.st_mtime;
    result.modifiedLocal = DosDateTime::FromLocalTime(info.st_mtime);
    return result;
}

std::optional<FileInfo> FileInfoOf(std::string_view path) {
    const ResolvedPath resolved = ResolvePath(path);
    if (!resolved.Found()) return std::nullopt;
    return StatHostEntry(resolved.host);
}

bool IsExistingDirectory(std::string_view path) {
    const auto info = FileInfoOf(path);
    return info && info->IsDirectory();
}

bool AttributesPassFilter(uint8_t attributes, uint8_t filter) {
    const uint8_t special = fa::kHidden | fa::kSystem | fa::kDirectory;
    // Leaves the special bits that the filter lacks; one is enough to reject. A hidden directory
    // (0x12) against filter 0x10 leaves 0x02 and fails, while read-only and archive bits have no
    // influence.
    return (attributes & special & ~filter) == 0;
}

bool IsRegularHostFile(const HostPath& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace vx
