// Directory search, find first / find next, over a pattern the user wrote
// ("C:\DATA\*.REC", "sub/*.*", "demo.mnu"): the directory is resolved, the
// last component is a DOS wildcard (see wildcard.h) and an attribute filter
// with the DOS rule applies (normal entries always; hidden, system and
// directory entries only when asked). A pattern without wildcards finds the
// one entry that the resolver finds. Entries come sorted without regard to
// case (CP437 upper case, bytes as tie-break), "." and ".." first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/path_resolver.h"

namespace vx {

struct DirEntry {
    std::string name;          // CP437 form for display and comparison
    std::string hostName;      // the bytes on disk: open the entry through these
    bool nameLossless = true;  // false when `name` holds a '?' of the conversion
    FileInfo info;
    HostPath hostPath;  // directory + hostName, ready to open
};

class DirSearch {
  public:
    // Finds the first entry; false when none matches (or the directory does
    // not exist). The search owns no descriptor between calls.
    bool FindFirst(std::string_view pattern, uint8_t attributeFilter);
    // Advances to the next entry; false at the end.
    bool FindNext();
    // The current entry; valid after a call that returned true.
    const DirEntry& Current() const { return entries_[position_]; }

  private:
    std::vector<DirEntry> entries_;
    size_t position_ = 0;
};

// Every entry a search finds, in order.
std::vector<DirEntry> ListDirectory(std::string_view pattern, uint8_t attributeFilter);

// Entries of a host directory (for a directory chosen from a listing whose
// CP437 name is not lossless): same matching and order.
std::vector<DirEntry> ListHostDirectory(const HostPath& directory, std::string_view namePattern,
                                        uint8_t attributeFilter);

}  // namespace vx
