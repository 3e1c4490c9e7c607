// The entries of the file dialog's list: files, subdirectories, ".." and
// drives, in the list's order, read from a directory and a wildcard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_resolver.h"

namespace vx {

struct FileEntry {
    uint8_t attributes = 0;
    uint32_t packedTime = 0;  // DOS date (high word) and time (low word)
    uint64_t size = 0;
    std::string name;          // CP437, in full
    bool nameLossless = true;  // false when `name` holds a '?' for a character CP437 lacks
    HostPath hostPath;         // empty for entries the dialog makes up

    bool isDirectory() const;  // drives and ".." count as directories
    bool isDrive() const { return name.find(':') != std::string::npos; }
};

// The list's order: files, then directories, then "..", then drives (in
// the order they were added); names without regard to letter case (CP437
// upper case), bytes breaking ties. Negative, 0 or positive.
int CompareFileEntries(const FileEntry& a, const FileEntry& b);

// The name as the list shows it: at most kListNameWidth cells, a longer
// name cut with kCutMark as its last cell; '/' after directories and drives.
inline constexpr int kListNameWidth = 12;
inline constexpr char kCutMark = '\xAF';  // »
std::string FileEntryText(const FileEntry& entry);

// More entries than this are not listed (message 297).
inline constexpr size_t kMaxFileEntries = 16380;

struct FileEntryListing {
    std::vector<FileEntry> entries;  // sorted
    bool tooMany = false;
};

// Lists `directory` (ending in '/') for `wildcard`: the matching files (a
// wildcard whose name holds no '*' lists every file with its extension),
// the subdirectories not starting with '.', ".." unless at a root, and the
// drives of the drive map.
FileEntryListing ReadFileEntries(std::string_view directory, std::string_view wildcard);

}  // namespace vx
