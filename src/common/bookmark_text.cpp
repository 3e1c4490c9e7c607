/*
 * Converts between a bookmark file's text and its numbers. Parsing tests each line for all three
 * keys and overwrites earlier values; numbers that cannot be read become 0 rather than an error,
 * so a field left unset means that its key never appeared. BookmarkContext then narrows the parsed
 * number to a usable help context, and FormatBookmarkText writes the same three keys back.
 */
#include "common/bookmark_text.h"

#include <cstddef>
#include <vector>

#include "common/string_utils.h"

namespace vx {
namespace {

constexpr uint16_t kBookmarkContext = 1998;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Decimal digits with an optional sign, blanks around them allowed; nullopt
// for anything else or for a value past the 32-bit range.
std::optional<int32_t> DecimalValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t end = text.size();
    while (end > i && IsBlank(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == end) return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // The sign is applied later, which means -2147483648 is refused too.
        if (value > INT32_MAX) return std::nullopt;
    }
    return int32_t(negative ? -value : value);
}

int32_t ValueOrZero(std::string_view text) {
    return DecimalValue(text).value_or(0);
}

// Held in a byte: the number modulo 256.
int ByteOf(std::string_view text) {
    // Blanks inside the number go as well, so "1 2" reads as 12. The cast then wraps: 300 gives 44
    // and -1 gives 255.
    std::string digits;
    for (char c : text)
        if (!IsBlank(c)) digits += c;
    return int(uint8_t(ValueOrZero(digits)));
}

BookmarkSize ReadSize(std::string_view rest) {
    int values[3] = {};
    for (int& value : values) {
        std::size_t i = 0;
        while (i < rest.size() && IsBlank(rest[i])) ++i;
        rest.remove_prefix(i);
        const std::size_t blank = rest.find(' ');
        const std::size_t take = blank == std::string_view::npos ? rest.size() : blank + 1;
        value = ByteOf(rest.substr(0, take));
        rest.remove_prefix(take);
    }
    // The fourth number takes all that is left: "1 2 3 4 5" gives 1, 2, 3 and 45. Missing numbers
    // are empty texts and give 0.
    return {values[0], values[1], values[2], ByteOf(rest)};
}

std::string_view AfterFirstEquals(std::string_view line) {
    // Without a "=", npos + 1 wraps to 0 and the whole line is returned.
    return line.substr(line.find('=') + 1);
}

}  // namespace

BookmarkText ParseBookmarkText(std::string_view text) {
    BookmarkText parsed;
    for (std::string_view line : SplitLines(text)) {
        if (line.find("BOOKMARK=") != std::string_view::npos) {
            parsed.bookmark = ValueOrZero(AfterFirstEquals(line));
        }
        if (line.find("PALETTE=") != std::string_view::npos) {
            parsed.palette = ValueOrZero(AfterFirstEquals(line));
        }
        if (const std::size_t at = line.find("SIZE="); at != std::string_view::npos) {
            parsed.size = ReadSize(line.substr(at + 5));
        }
    }
    return parsed;
}

uint16_t BookmarkContext(const BookmarkText& text) {
    const int32_t value = text.bookmark.value_or(0);
    if (value <= 0 || value > UINT16_MAX || value == kBookmarkContext) return 0;
    return uint16_t(value);
}

std::string FormatBookmarkText(uint16_t context, int palette, const BookmarkSize& bounds) {
    return "BOOKMARK=" + std::to_string(context) + "\r\nPALETTE=" + std::to_string(palette) +
           "\r\nSIZE=" + std::to_string(bounds.left) + ' ' + std::to_string(bounds.top) + ' ' +
           std::to_string(bounds.right) + ' ' + std::to_string(bounds.bottom) + "\r\n";
}

}  // namespace vx
