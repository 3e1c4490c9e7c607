// The read-only view of a text file: its lines from a top-left line and
// column, TAB shown as 8 blanks, scrolled by the window's two scroll bars
// (which take the keys) and the mouse wheel. Positions and the extent are
// 64-bit; the bars, whose values are int, follow in proportion past
// kBarRange.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/path_resolver.h"
#include "toolkit/idle_work.h"
#include "toolkit/view.h"
#include "tools/viewed_text.h"

namespace vx {

class Dialog;
class Program;
class ScrollBar;

inline constexpr int kBarRange = 1 << 30;

// A position of 0 ... `maxPosition` on a bar, and back; the ends map to the
// ends, so that a bar moved to its end shows the last line.
struct BarScale {
    uint64_t maxPosition = 0;
    int barMax() const;
    int valueOf(uint64_t position) const;
    uint64_t positionOf(int value) const;

  private:
    uint64_t step() const;
};

struct TextPoint {
    uint64_t x = 0;  // column
    uint64_t y = 0;  // line
    friend bool operator==(TextPoint, TextPoint) = default;
};

// A large file shows its first lines at once; the rest of its index is
// made in idle steps from the first frame on, with the vertical extent
// guessed from what was read. A move past the lines indexed so far waits
// for them in a box (Esc gives up the move).
class TextViewer : public View, private IdleWork {
  public:
    // Opens the file and indexes its first part; when it cannot, says why
    // in a box and stays empty with `loaded` false.
    TextViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
               std::string fileName, const HostPath& hostPath);

    std::string fileName;
    bool loaded = false;
    ScrollBar* hScrollBar;
    ScrollBar* vScrollBar;

    // The text's cell at the view's top-left, and the text's size: the
    // longest line's width and the number of lines.
    TextPoint delta() const { return delta_; }
    TextPoint limit() const { return limit_; }
    // Scrolls so that (x, y) is at the top-left, clamped to the text.
    void scrollTo(uint64_t x, uint64_t y);
    // Null when the file could not be read.
    const ViewedText* text() const { return text_.get(); }

    void draw() override;
    // Entries 1-5 map to the window's 6, 7, 8, 2 and 3; text is drawn with 4.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;
    // The file could be read.
    bool valid(uint16_t command) override;
    ~TextViewer() override;

    // Indexes the whole text now (what prints it needs it whole).
    void finishIndex();

  private:
    void readFile(const HostPath& hostPath);
    TextPoint maxDelta() const;
    void syncBars();
    bool idleStep() override;
    // Takes the index as far as it has gone: the extent, the bars, and the
    // rows shown when they were past its end.
    void takeIndex();
    void stopIdleIndex();
    // Waits in a box until line `line` is indexed (UINT64_MAX: the whole
    // text); false when the user gave up.
    bool waitForLine(uint64_t line);

    std::unique_ptr<ViewedText> text_;
    TextPoint delta_;
    TextPoint limit_;
    // Our own moves of the bars are not news to us.
    bool syncing_ = false;
    Program* idleIndexer_ = nullptr;  // the program running the idle steps
    Dialog* waitBox_ = nullptr;
    uint64_t waitedLine_ = 0;
};

}  // namespace vx
