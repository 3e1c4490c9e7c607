#include "dialogs/dir_tree.h"

#include "platform/dir_search.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/file_attributes.h"
#include "platform/path_resolver.h"

namespace vx {
namespace {

// The four prefixes are three bytes long, so names on the same level line up.
const std::string kPathPrefix = "\xC0\xC4\xC2";
const std::string kFirstPrefix = "\xC0\xC2\xC4";
const std::string kMiddlePrefix = "\x20\xC3\xC4";
const std::string kLastDrivePrefix = "\x20\xC0\xC4";

std::string Indent(int level) {
    return std::string(std::size_t(2 * level), ' ');
}

void AddDrives(DirTree& tree, std::string_view currentDirectory) {
    const std::vector<char> letters = ActiveDriveMap().Letters();
    const std::optional<char> currentDrive = DriveLetterOf(currentDirectory);
    // With no drive mapped the host's root stands in, so the list is never
    // a dead end.
    if (letters.empty()) {
        if (!currentDrive) tree.current = int(tree.entries.size());
        tree.entries.push_back({kLastDrivePrefix + "/", "/"});
        return;
    }
    for (std::size_t k = 0; k < letters.size(); ++k) {
        const std::string& prefix = k + 1 == letters.size() ? kLastDrivePrefix
                                    : k == 0                ? kFirstPrefix
                                                            : kMiddlePrefix;
        if (currentDrive == letters[k]) tree.current = int(tree.entries.size());
        tree.entries.push_back({prefix + letters[k], std::string(1, letters[k]) + ":/"});
    }
}

// The last entry closes the tree: a path prefix becomes a plain corner, a
// middle branch the last one.
void CloseLastEntry(DirTree& tree) {
    // The list must not be empty. The corner is looked for first, as path and first-child prefixes
    // both contain it.
    std::string& text = tree.entries.back().text;
    if (const std::size_t corner = text.find('\xC0'); corner != std::string::npos) {
        text.replace(corner + 1, std::min<std::size_t>(2, text.size() - corner - 1), "\xC4\xC4");
    } else if (const std::size_t branch = text.find('\xC3'); branch != std::string::npos) {
        text[branch] = '\xC0';
    }
}

}  // namespace

// For "/srv/a" the entries are the drive-list word, "/", "/srv" and "/srv/a", so current is 3;
// subdirectories follow, indented six blanks.
DirTree BuildDirTree(std::string_view directory, std::string_view drivesWord,
                     std::string_view currentDirectory) {
    DirTree tree;
    tree.entries.push_back({std::string(drivesWord), std::string(drivesWord)});
    if (directory == drivesWord) {
        AddDrives(tree, currentDirectory);
        return tree;
    }
    const std::string root = RootOfPath(directory);
    // Without a root there is nothing to list: the tree is just the drive-list entry.
    if (root.empty()) return tree;
    tree.entries.push_back({kPathPrefix + root, root});
    std::string path = root;
    int level = 0;
    for (const std::string_view component : PathComponents(directory.substr(root.size()))) {
        path = WithTrailingSeparator(path) + std::string(component);
        ++level;
        tree.entries.push_back({Indent(level) + kPathPrefix + std::string(component), path});
    }
    // Set before the subdirectories are added, while the last entry is still the directory itself.
    tree.current = int(tree.entries.size()) - 1;
    bool first = true;
    for (const DirEntry& entry :
         ListDirectory(WithTrailingSeparator(path) + "*.*", fa::kDirectory | fa::kHidden)) {
        // The attribute is tested again here, so entries that are not directories are dropped. The
        // dot test removes "." and ".." along with other names starting with a dot.
        if (!(entry.info.attributes & fa::kDirectory) || entry.name.starts_with('.')) continue;
        tree.entries.push_back(
            {Indent(level + 1) + (first ? kFirstPrefix : kMiddlePrefix) + entry.name,
             WithTrailingSeparator(path) + entry.name});
        first = false;
    }
    // Without subdirectories this closes the entry of the path itself.
    CloseLastEntry(tree);
    return tree;
}

// With D: mapped to /srv/data, "/srv/data/docs" loses the root and its leading slash and becomes
// "D:/docs".
std::string DirectoryShownForm(const std::string& hostDirectory) {
    const DriveMap& drives = ActiveDriveMap();
    const std::optional<char> letter = drives.DriveOfHostPath(hostDirectory);
    if (!letter) return DisplayPath(HostPath(hostDirectory));
    const std::string root = *drives.RootOf(*letter);
    // The limit keeps substr from throwing when the root text is longer than the directory.
    std::string rest = hostDirectory.substr(std::min(root.size(), hostDirectory.size()));
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return std::string(1, *letter) + ":/" + DisplayPath(HostPath(rest));
}

}  // namespace vx
