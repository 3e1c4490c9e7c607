// Drive letters on POSIX: VELKORIX_DRIVES maps letters to host directories,
// e.g. "C=/srv/velkor6;D=/mnt/data". A letter that is not mapped does not
// exist, so fixed candidates such as C:\VELKOR6\ apply only where C: is.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class DriveMap {
  public:
    // Entries are separated by ';'. An entry is a letter (either case), '='
    // and an absolute host path; malformed entries are skipped, and the first
    // entry for a letter wins. Trailing '/' of a root is dropped ("/" stays).
    static DriveMap Parse(std::string_view text);

    // Host root of a drive letter (either case); nullopt when not mapped.
    std::optional<std::string> RootOf(char letter) const;
    bool IsMapped(char letter) const { return RootOf(letter).has_value(); }
    // The mapped letters, A to Z.
    std::vector<char> Letters() const;
    // The letter whose root holds the host path (the longest root wins).
    std::optional<char> DriveOfHostPath(std::string_view hostPath) const;

  private:
    std::array<std::optional<std::string>, 26> roots_;
};

// The process's drive map, read from VELKORIX_DRIVES on first use.
const DriveMap& ActiveDriveMap();
// Replaces it (tests, or after the environment changed).
void SetActiveDriveMap(DriveMap map);

// True when the letter is mapped and its root is a directory.
bool DriveExists(char letter);

}  // namespace vx
