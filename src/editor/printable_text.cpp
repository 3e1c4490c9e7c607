/*
 * Finds line bounds through the store's count of breaks, where break n, counted from 1, ends line
 * n - 1.
 */
#include "editor/printable_text.h"

namespace vx {

TextPos PrintableText::LineStart(uint64_t index) const {
    if (index == 0) return 0;
    TextPos start = text_.positionAfterBreak(int64_t(index));
    if (start < text_.size() && text_.at(start) == kLF) ++start;
    return start;
}

uint64_t PrintableText::lineCount() const {
    const uint64_t breaks = uint64_t(text_.lineBreaks());
    // "a CR LF" has one break and nothing after it, so one line; an empty text has none.
    return LineStart(breaks) < text_.size() ? breaks + 1 : breaks;
}

std::string PrintableText::lineAt(uint64_t index) const {
    const uint64_t breaks = uint64_t(text_.lineBreaks());
    if (index > breaks) return {};
    const TextPos start = LineStart(index);
    const TextPos end =
        index < breaks ? text_.positionAfterBreak(int64_t(index) + 1) - 1 : text_.size();
    return text_.copy(start, end - start);
}

}  // namespace vx
