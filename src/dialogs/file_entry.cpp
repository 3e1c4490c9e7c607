/*
 * Reads a directory into the sorted rows of a file list. Files matching the wildcard are gathered
 * first, then subdirectories whatever the wildcard, then the parent and the drives; each goes
 * through the same size cap, and a final stable sort puts them in list order. A binary search over
 * the result must use the same comparison as that sort.
 */
#include "dialogs/file_entry.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/dir_search.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/file_attributes.h"

namespace vx {
namespace {

// 1 January 1980, 0:00: the date of entries the dialog makes up.
constexpr uint32_t kMadeUpTime = (0u << 9 | 1u << 5 | 1u) << 16;

FileEntry fromDirEntry(const DirEntry& found) {
    FileEntry entry;
    entry.attributes = found.info.attributes;
    entry.packedTime = found.info.modifiedLocal.Packed();
    entry.size = found.info.IsDirectory() ? 0 : found.info.size;
    entry.name = found.name;
    entry.nameLossless = found.nameLossless;
    entry.hostPath = found.hostPath;
    return entry;
}

FileEntry madeUp(std::string name) {
    FileEntry entry;
    entry.attributes = fa::kDirectory;
    entry.packedTime = kMadeUpTime;
    entry.name = std::move(name);
    return entry;
}

// Drives are tested first because madeUp gives them the directory attribute too: tested later,
// "C:" would rank as a plain directory.
int rank(const FileEntry& e) {
    if (e.isDrive()) return 3;
    if (e.name == "..") return 2;
    return e.isDirectory() ? 1 : 0;
}

}  // namespace

bool FileEntry::isDirectory() const {
    return (attributes & fa::kDirectory) != 0;
}

int CompareFileEntries(const FileEntry& a, const FileEntry& b) {
    if (a.name == b.name) return 0;
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) return 0;  // drives keep the order they came in
    const int folded = Cp437UpperCase(a.name).compare(Cp437UpperCase(b.name));
    if (folded != 0) return folded < 0 ? -1 : 1;
    // Reached by names that differ only in letter case: "README" comes before "Readme", as 'E' has
    // the lower byte. Without this step two distinct names would compare equal.
    return a.name < b.name ? -1 : 1;
}

std::string FileEntryText(const FileEntry& entry) {
    std::string text = entry.name;
    // The 16 characters of "longfilename.txt" become the first 11 and the mark. The slash is added
    // after the cut, so a cut directory name takes 13 characters in all.
    if (int(text.size()) > kListNameWidth) {
        text.resize(size_t(kListNameWidth - 1));
        text.push_back(kCutMark);
    }
    if (entry.isDirectory()) text.push_back('/');
    return text;
}

FileEntryListing ReadFileEntries(std::string_view directory, std::string_view wildcard) {
    FileEntryListing listing;
    auto add = [&](FileEntry entry) {
        if (listing.entries.size() >= kMaxFileEntries) {
            listing.tooMany = true;
            return false;
        }
        listing.entries.push_back(std::move(entry));
        return true;
    };
    const std::string dir(directory);
    PathParts mask = SplitPath(wildcard);
    // "A?.TXT" is searched as "*.TXT", while "A*.TXT" is kept as it is.
    if (mask.name.find('*') == std::string::npos) mask.name.assign(1, '*');
    std::string filePattern = dir;
    filePattern.append(mask.name).append(mask.extension);
    for (const DirEntry& found : ListDirectory(filePattern, fa::kReadOnly | fa::kArchive)) {
        if (found.info.IsDirectory()) continue;
        if (!add(fromDirEntry(found))) break;
    }
    std::optional<FileEntry> parent;
    for (const DirEntry& found : ListDirectory(dir + "*.*", fa::kDirectory | fa::kHidden)) {
        if (!found.info.IsDirectory()) continue;
        // Kept aside for later, as the next test skips it along with the other names that start
        // with a dot.
        if (found.name == "..") parent = fromDirEntry(found);
        if (found.name.empty() || found.name[0] == '.') continue;
        if (!add(fromDirEntry(found))) break;
    }
    if (!IsRootPath(dir) && !dir.empty()) {
        // The parent found by the search brings its own date and host path. The made-up one stands
        // in when the search gave none or stopped at the cap before reaching it.
        FileEntry up = parent ? *parent : madeUp("..");
        up.attributes |= fa::kDirectory;
        add(std::move(up));
    }
    for (const char letter : ActiveDriveMap().Letters()) {
        if (!DriveExists(letter)) continue;
        std::string drive(2, ':');
        drive[0] = letter;
        add(madeUp(std::move(drive)));
    }
    // Two drives compare equal, so only a stable sort leaves them in the drive map's order.
    std::stable_sort(
        listing.entries.begin(), listing.entries.end(),
        [](const FileEntry& a, const FileEntry& b) { return CompareFileEntries(a, b) < 0; });
    return listing;
}

}  // namespace vx
