// A scrolling pane of text written line by line, as a terminal shows it:
// the text is kept in a buffer of kTerminalBufferSize bytes, the oldest
// lines giving way when it is full, and each write scrolls to the end.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "toolkit/scroller.h"

namespace vx {

inline constexpr size_t kTerminalBufferSize = 32768;

class TerminalView : public Scroller {
  public:
    TerminalView(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                 size_t bufferSize = kTerminalBufferSize);

    // Appends text; CR LF, LF and CR end lines. TABs go to the next
    // multiple of 8.
    void write(std::string_view text);
    void clear();

    int lineCount() const { return int(lines_.size()); }
    const std::string& line(int index) const { return lines_[size_t(index)]; }
    // Bytes held, a line end counting as two (CR LF).
    size_t bytesUsed() const { return used_; }

    void draw() override;

  private:
    void addLine(std::string text);
    void trim();

    size_t capacity_;
    size_t used_ = 0;
    std::deque<std::string> lines_;
    bool lineOpen_ = false;  // the last line has no end yet
    bool lastWasCr_ = false;
};

}  // namespace vx
