/*
 * Works out line boundaries from the store's break positions on each call, so there is no line
 * table that an edit could leave stale.
 */
#include "editor/printable_text.h"

namespace vx {

TextPos PrintableText::LineStart(uint64_t index) const {
    if (index == 0) return 0;
    TextPos start = text_.positionAfterBreak(int64_t(index));
    if (start < text_.size() && text_.at(start) == kLF) ++start;
    return start;
}

// Where line index's break starts, or the text's end for the last line.
TextPos PrintableText::LineBreak(uint64_t index) const {
    return index < uint64_t(text_.lineBreaks()) ? text_.positionAfterBreak(int64_t(index) + 1) - 1
                                                : text_.size();
}

uint64_t PrintableText::lineCount() const {
    const uint64_t breaks = uint64_t(text_.lineBreaks());
    // An empty text therefore has no lines.
    return LineStart(breaks) < text_.size() ? breaks + 1 : breaks;
}

std::string PrintableText::lineAt(uint64_t index) const {
    const uint64_t breaks = uint64_t(text_.lineBreaks());
    if (index > breaks) return {};
    const TextPos start = LineStart(index);
    return text_.copy(start, LineBreak(index) - start);
}

std::string PrintableText::lineEnd(uint64_t index) const {
    // The last line has no break after it.
    if (index >= uint64_t(text_.lineBreaks())) return {};
    const TextPos end = LineBreak(index);
    return text_.copy(end, LineStart(index + 1) - end);
}

}  // namespace vx
