// Cursor movement over a text store: the line, word and column rules of
// the editor. A line ends with CR; CR LF is one line break and no position
// stops between the two. TAB stops are every 8 columns.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/text_matcher.h"  // IsWordChar
#include "editor/text_store.h"

namespace vx {

inline constexpr uint8_t kTab = 9;
inline constexpr int kTabWidth = 8;

// The column after `bytes`, starting at `column` (a TAB moves to the next stop).
int64_t AdvanceColumn(int64_t column, std::string_view bytes);

class TextNavigator {
  public:
    explicit TextNavigator(const TextStore& text) : text_(text) {}

    TextPos StartOfLine(TextPos p) const;
    // The next CR at or after p, else the text's end.
    TextPos EndOfLine(TextPos p) const;
    TextPos StepForward(TextPos p) const;
    TextPos StepBack(TextPos p) const;
    TextPos NextLineStart(TextPos p) const { return StepForward(EndOfLine(p)); }
    TextPos PrevLineStart(TextPos p) const { return StartOfLine(StepBack(p)); }
    TextPos WordForward(TextPos p) const;
    TextPos WordBack(TextPos p) const;
    // Start of line `line` (0-based, clamped to the last line).
    TextPos LineStart(int64_t line) const;
    int64_t LineOf(TextPos p) const { return text_.breaksBefore(p); }
    // p moved n lines down (up when negative), at the same column where the
    // line changed.
    TextPos MoveLines(TextPos p, int64_t n) const;
    int64_t ColumnOf(TextPos lineStart, TextPos p) const;
    // The position shown at `column` of the line starting at lineStart; a
    // column inside a TAB gives the position before the TAB.
    TextPos PosAtColumn(TextPos lineStart, int64_t column) const;

  private:
    bool IsCrLfAt(TextPos p) const;
    const TextStore& text_;
};

}  // namespace vx
