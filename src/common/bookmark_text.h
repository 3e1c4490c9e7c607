// The text of a help file's bookmark file (.BMK): "BOOKMARK=n", "PALETTE=n"
// and "SIZE=l t r b" lines, CR LF ended. Readers take the lines in any order,
// LF-only ends too, and ignore other lines; a line counts when it holds its
// key anywhere, and of several lines with one key the last wins. Shared by
// the help viewer (which writes the file) and the HELP verb's /BKM option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The four SIZE= numbers as read: each taken modulo 256 (0 when not a
// number); placing them on the desktop is the viewer's business.
struct BookmarkSize {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const BookmarkSize&) const = default;
};

struct BookmarkText {
    std::optional<int32_t> bookmark;  // the last BOOKMARK= value
    std::optional<int32_t> palette;   // the last PALETTE= value
    std::optional<BookmarkSize> size;
};

BookmarkText ParseBookmarkText(std::string_view text);

// The bookmarked topic: 0 without a usable BOOKMARK= value, for one outside
// the context range, and for 1998 (the bookmark context itself).
uint16_t BookmarkContext(const BookmarkText& text);

// The three lines the viewer writes.
std::string FormatBookmarkText(uint16_t context, int palette, const BookmarkSize& bounds);

}  // namespace vx
