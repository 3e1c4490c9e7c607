// DOS file attributes and times of host files. On POSIX: directory, read-only
// (the user may not write it, or its mode has no write bit), hidden (the name starts with '.'),
// archive (a regular file); system and volume label are never set.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

namespace fa {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolume = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kAny = 0x3F;
}  // namespace fa

// Local date and time of a file, as DOS packs it (years 1980-2107).
struct DosDateTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // Date in the high word, time in the low word (seconds in steps of 2);
    // years outside 1980-2107 are clamped.
    uint32_t Packed() const;
    static DosDateTime FromPacked(uint32_t packed);
    static DosDateTime FromLocalTime(std::time_t time);
    bool operator==(const DosDateTime&) const = default;
};

struct FileInfo {
    uint8_t attributes = 0;
    uint64_t size = 0;  // 0 for directories
    std::time_t modified = 0;
    DosDateTime modifiedLocal;

    bool IsDirectory() const { return (attributes & fa::kDirectory) != 0; }
};

// Attributes of one host entry (hidden from its last component). A symbolic
// link counts as what it points to; a dangling one as a plain
// entry. nullopt when the entry does not exist.
std::optional<FileInfo> StatHostEntry(const HostPath& path);

// The same for a path the user wrote (resolved first).
std::optional<FileInfo> FileInfoOf(std::string_view path);

// True when the path names an existing directory.
bool IsExistingDirectory(std::string_view path);

// A regular file at `path` (a link followed).
bool IsRegularHostFile(const HostPath& path);

// DOS filter rule: normal entries always match; a hidden, system or
// directory entry only when the filter holds that bit.
bool AttributesPassFilter(uint8_t attributes, uint8_t filter);

}  // namespace vx
