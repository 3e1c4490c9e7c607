/*
 * Turns positions into lines, words and columns by asking the store for CR counts and walking its
 * spans; it holds no state besides the reference to the text. Lines are found by CR alone, and the
 * methods that return a line start then step over an LF that follows. MoveLines joins the parts:
 * it takes the column and line number of the old position, then looks up the same column on the
 * target line.
 */
#include "editor/text_navigation.h"

#include <algorithm>
#include <cstring>

namespace vx {

int64_t AdvanceColumn(int64_t column, std::string_view bytes) {
    for (const char c : bytes) {
        // Setting the low three bits gives the last column before the next stop, and the increment
        // lands on the stop: 3 becomes 7, then 8; 8 becomes 16.
        if (uint8_t(c) == kTab) column |= kTabWidth - 1;
        ++column;
    }
    return column;
}

bool TextNavigator::IsCrLfAt(TextPos p) const {
    return p >= 0 && p + 1 < text_.size() && text_.at(p) == kCR && text_.at(p + 1) == kLF;
}

TextPos TextNavigator::StartOfLine(TextPos p) const {
    const TextPos start = text_.positionAfterBreakBefore(p);
    // With CR LF at 1 and 2, p = 3 gives 3. For p = 2, between the two, start < p fails and the
    // result stays 2, never beyond p.
    return start > 0 && start < p && text_.at(start) == kLF ? start + 1 : start;
}

TextPos TextNavigator::LineStart(int64_t line) const {
    line = std::clamp<int64_t>(line, 0, text_.lineBreaks());
    const TextPos start = text_.positionAfterBreak(line);
    return line > 0 && start < text_.size() && text_.at(start) == kLF ? start + 1 : start;
}

TextPos TextNavigator::EndOfLine(TextPos p) const {
    return text_.nextBreak(p);
}

TextPos TextNavigator::StepForward(TextPos p) const {
    if (p >= text_.size()) return text_.size();
    return IsCrLfAt(p) ? p + 2 : p + 1;
}

TextPos TextNavigator::StepBack(TextPos p) const {
    if (p <= 1) return 0;
    return IsCrLfAt(p - 2) ? p - 2 : p - 1;
}

TextPos TextNavigator::WordForward(TextPos p) const {
    bool inWord = true;  // first the word characters, then the others
    TextPos result = text_.size();
    text_.forEachSpan(p, [&](std::string_view span, TextPos start) {
        for (size_t i = 0; i < span.size(); ++i) {
            const bool word = IsWordChar(uint8_t(span[i]));
            // In "foo, bar", positions 0 and 3 both lead to 5.
            if (inWord && !word) inWord = false;
            if (!inWord && word) {
                result = start + TextPos(i);
                return false;
            }
        }
        return true;
    });
    return result;
}

TextPos TextNavigator::WordBack(TextPos p) const {
    bool inWord = false;  // first the non-word characters, then the word
    TextPos result = 0;
    text_.forEachSpanBackward(p, [&](std::string_view span, TextPos start) {
        for (size_t i = span.size(); i-- > 0;) {
            const bool word = IsWordChar(uint8_t(span[i]));
            if (!inWord && word) inWord = true;
            if (inWord && !word) {
                result = start + TextPos(i) + 1;
                return false;
            }
        }
        return true;
    });
    return result;
}

TextPos TextNavigator::MoveLines(TextPos p, int64_t n) const {
    const TextPos start = StartOfLine(p);
    const int64_t column = ColumnOf(start, p);
    const int64_t line = text_.breaksBefore(start);
    const int64_t target = std::clamp<int64_t>(line + n, 0, text_.lineBreaks());
    if (target == line) return p;
    return PosAtColumn(LineStart(target), column);
}

int64_t TextNavigator::ColumnOf(TextPos lineStart, TextPos p) const {
    int64_t column = 0;
    text_.forEachSpan(lineStart, [&](std::string_view span, TextPos start) {
        const TextPos take = std::min<TextPos>(TextPos(span.size()), p - start);
        if (take <= 0) return false;
        column = AdvanceColumn(column, span.substr(0, size_t(take)));
        return start + take < p;
    });
    return column;
}

TextPos TextNavigator::PosAtColumn(TextPos lineStart, int64_t column) const {
    int64_t at = 0;
    TextPos pos = lineStart;
    text_.forEachSpan(lineStart, [&](std::string_view span, TextPos) {
        for (const char c : span) {
            if (at >= column || uint8_t(c) == kCR) return false;
            if (uint8_t(c) == kTab) at |= kTabWidth - 1;
            ++at;
            ++pos;
        }
        return true;
    });
    // Only a TAB can overshoot. In a, TAB, b, column 4 takes at from 1 to 8 with pos at 2, so the
    // TAB's own position 1 is returned. A line shorter than the column gives its end.
    return at > column ? pos - 1 : pos;
}

}  // namespace vx
