/*
 * Text helpers for trimming, padding, number conversion, message marks and line splitting,
 * together with a day count and a beep. Some edit the string they are given, others return a new
 * one, and SplitLines returns views into its argument. Padding, repeating and overwriting keep
 * their results within the short-text limit. Malformed numbers and out-of-range widths give a
 * fallback value instead of an error.
 */
#include "common/string_utils.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/short_string.h"

namespace vx {
namespace {

bool IsTrimBlank(char c) {
    // Control codes count as blanks here, unlike in TrimRightBlanks and RemoveBlanks, which take
    // only the space. The cast keeps codes from 128 up from comparing as negative where char is
    // signed.
    return static_cast<unsigned char>(c) <= 32;
}

// Clamps a count or width to the 0..255 of a short text.
std::size_t ShortLength(int n) {
    return static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(kShortStringMax)));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Replaces every two-character mark "/<letter>" with `replacement`.
int ReplaceMark(std::string& s, char letter, MarkLetters letters, std::string_view replacement) {
    std::string out;
    out.reserve(s.size());
    int found = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A slash at the very end is paired with a zero byte, which matches no mark letter, so it
        // is copied as it stands.
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        // Only the text's letter is raised, so `letter` itself must be a capital.
        const char compared =
            letters == MarkLetters::AnyCase ? char(Cp437UpperCase(uint8_t(next))) : next;
        if (s[i] == '/' && compared == letter) {
            out += replacement;
            ++found;
            // Steps over the mark's letter, which would otherwise be copied after the replacement.
            ++i;
        } else {
            out += s[i];
        }
    }
    s = std::move(out);
    return found;
}

}  // namespace

void UpperCaseTable(std::string& s) {
    s = Cp437UpperCase(s);
}

std::string UpperCaseCountry(std::string_view s) {
    return Cp437UpperCase(s);
}

std::string TrimLeft(std::string_view s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsTrimBlank);
    return std::string(first, s.end());
}

std::string TrimRight(std::string_view s) {
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsTrimBlank);
    // base() points just past the last kept character; for an all-blank text it is the beginning,
    // which gives an empty result.
    return std::string(s.begin(), last.base());
}

std::string Trim(std::string_view s) {
    return TrimRight(TrimLeft(s));
}

void TrimRightBlanks(std::string& s) {
    const auto end = s.find_last_not_of(' ');
    s.erase(end == std::string::npos ? 0 : end + 1);
}

void RemoveBlanks(std::string& s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
}

std::string RemoveChar(std::string_view s, char c) {
    std::string out;
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), [c](char x) { return x != c; });
    return out;
}

int CountChar(std::string_view s, char c) {
    return static_cast<int>(std::count(s.begin(), s.end(), c));
}

std::string Replicate(std::string_view s, int n) {
    std::string out;
    // Stops once the limit is reached, so a huge n costs no more than a full short text; the last
    // copy may overshoot and is cut below.
    for (int i = 0; i < n && !s.empty() && out.size() < kShortStringMax; ++i) out += s;
    return CutToShort(out);
}

std::string PadRight(std::string_view s, int n) {
    std::string out(s.substr(0, ShortLength(n)));
    out.resize(ShortLength(n), ' ');
    return out;
}

std::string PadLeft(std::string_view s, int n) {
    const std::size_t width = ShortLength(n);
    // A text that is too wide keeps its beginning: width 3 turns "12345" into "123" and "7" into
    // two blanks and "7".
    const std::string_view kept = s.substr(0, width);
    return std::string(width - kept.size(), ' ') + std::string(kept);
}

void PutAt(std::string_view text, std::string& s, int p) {
    const std::size_t start = static_cast<std::size_t>(std::max(p, 1) - 1);
    // Positions count from 1. Putting "XY" at 6 in "abc" gives start 5 and length 7, so the gap is
    // filled with two blanks: "abc  XY". A start beyond the limit writes no text but still pads
    // the string.
    const std::size_t length = std::min(kShortStringMax, std::max(s.size(), start + text.size()));
    if (s.size() < length) s.resize(length, ' ');
    if (start < length)
        s.replace(start, std::min(text.size(), length - start), text.substr(0, length - start));
    s = CutToShort(s);
}

std::string IntToStr(int32_t n) {
    return std::to_string(n);
}

int32_t StrToInt(std::string_view s) {
    // Only the first ten characters count, blanks included, which also keeps the 64-bit sum below
    // from overflowing, even in hexadecimal.
    std::string text(s.substr(0, 10));
    RemoveBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return 0;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit =
            hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return 0;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    }
    if (hex) {
        if (value > 0xFFFFFFFFu) return 0;
        const uint32_t pattern = static_cast<uint32_t>(value);
        // Hexadecimal is taken as a 32-bit pattern, so "$FFFFFFFF" gives -1. The negation is done
        // unsigned, where wrapping is well defined.
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    if (value > (negative ? 2147483648u : 2147483647u)) return 0;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value)
                                         : static_cast<int64_t>(value));
}

void ExpandMessageMarks(std::string& s, int& count, MarkLetters letters) {
    // Adds to the caller's count instead of resetting it, and counts only the line breaks, not the
    // /C marks.
    count += ReplaceMark(s, 'N', letters, "\r\n");
    ReplaceMark(s, 'C', letters, "\x03");
}

int Max(int a, int b) {
    return a > b ? a : b;
}

int32_t DayNumber(int day, int month, int year) {
    // Counted in 400-year eras from 1 March of year 0, so that the leap day
    // ends its year; the original's formula treated every fourth year as a
    // leap year, which is wrong before March 1900 and after February 2100.
    constexpr int32_t kMarchFirstOfYearZero = 1721133;
    // The year is given relative to 1900. January and February belong to the year before, as its
    // months 10 and 11.
    const int32_t y = int32_t(year) + 1900 - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years too: year -1 falls in era
    // -1, not 0.
    const int32_t era = (y >= 0 ? y : y - 399) / 400;
    const int32_t yearOfEra = y - era * 400;
    const int32_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    // The fraction gives the days before each month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const int32_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra + kMarchFirstOfYearZero;
}

void Beep() {
    if (Console* console = ActiveConsole()) console->beep();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The views point into `text`, whose storage must outlive them. A final line end adds no
        // empty line: "a\r\n\nb\n" gives "a", "" and "b".
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace vx
