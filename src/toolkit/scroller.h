// A view onto a larger area: delta is the area's cell at the view's
// top-left, limit the area's size. Linked scroll bars follow scrollTo and
// setLimit, and moving a bar scrolls the view.
#pragma once

#include "toolkit/view.h"

namespace vx {

class ScrollBar;

class Scroller : public View {
  public:
    Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

    Point delta;
    Point limit;
    ScrollBar* hScrollBar;
    ScrollBar* vScrollBar;

    // Scrolls so that (x, y) of the area is at the top-left (clamped).
    void scrollTo(int x, int y);
    void setLimit(int x, int y);

    // Entries 1 normal text, 2 selected text.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;

  private:
    void syncBars();
};

}  // namespace vx
