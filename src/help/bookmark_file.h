// The companion files of a help file, beside it under its name: the bookmark
// file (.BMK: last topic, colour scheme, window bounds) and the topic list
// (.LST). Both are outside input: any bytes give defaults, never a fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bookmark_text.h"
#include "platform/atomic_file.h"
#include "platform/path_resolver.h"
#include "toolkit/geometry.h"

namespace vx {

// Bookmark and topic-list files are a few lines; a larger one is not read.
inline constexpr uint64_t kCompanionFileLimit = 1 << 20;
// A stored help window is at least this large.
inline constexpr Point kBookmarkMinSize{43, 6};

// The companion of `helpFile` (CP437 path) with `extension` (".BMK",
// ".LST"): its existing case variant when there is one, else where it goes.
ResolvedPath CompanionFile(std::string_view helpFile, std::string_view extension);

// The bookmark file's contents; nullopt when it does not exist or cannot be read.
std::optional<BookmarkText> ReadBookmarkFile(std::string_view helpFile);

// SIZE= bounds placed on a desktop of `desktop` cells: right and bottom no
// further than its edges, at least kBookmarkMinSize (moved back inside when
// widening would leave it). 80 x 23 is the desktop of the 80 x 25 screen.
Rect PlaceBookmarkBounds(const BookmarkSize& stored, Point desktop);

// Writes the three lines, crash-safe, to the existing case variant; a name
// another user planted there (careful_open.h), or a file we cannot write,
// leaves things as they were. The save's result; ENOENT when the help file
// gives no place for it.
SaveResult WriteBookmarkFile(std::string_view helpFile, uint16_t context, int palette,
                             const Rect& bounds);

}  // namespace vx
