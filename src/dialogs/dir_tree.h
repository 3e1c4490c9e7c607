// The entries of the directory dialog's tree: the drive-list entry first,
// then either the mapped drives, or the root, each component of a path
// (indented two blanks a level) and the path's subdirectories one level
// further. Paths are CP437 text; roots and components come from the
// platform's path predicates, so a host path ("/srv/a") and a drive path
// ("C:/a") both work.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct DirTreeEntry {
    std::string text;       // the tree characters and the name
    std::string directory;  // the full directory, or the drive-list word
    bool operator==(const DirTreeEntry&) const = default;
};

struct DirTree {
    std::vector<DirTreeEntry> entries;
    int current = 0;  // the entry of the directory the tree was built for
};

// `drivesWord`: the drive-list entry's text and directory (message 307).
// For `directory` equal to it, the tree lists the mapped drives, the drive
// of `currentDirectory` (CP437) current; with none mapped, the root "/".
DirTree BuildDirTree(std::string_view directory, std::string_view drivesWord,
                     std::string_view currentDirectory);

// A host directory as the dialog shows it: "X:/rest" when it lies under a
// mapped drive, else the host path itself.
std::string DirectoryShownForm(const std::string& hostDirectory);

}  // namespace vx
