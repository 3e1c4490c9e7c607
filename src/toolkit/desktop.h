// The area between the menu bar and the status line: a background and the
// windows in front of it.
#pragma once

#include "toolkit/group.h"

namespace vx {

class Desktop : public Group {
  public:
    explicit Desktop(const Rect& bounds);

    // The back-most view. Replacing it destroys the old one.
    View* background() const { return background_; }
    void setBackground(View* background);
    void remove(View* view) override;

    // The selected window, or nullptr when there is none.
    View* currentWindow() const { return current; }

    // Tiling with columns first puts windows side by side (rows of
    // columns); otherwise one above the other (columns of rows). The front
    // window comes first.
    bool tileColumnsFirst = false;
    // Only visible tileable views take part. The views are placed inside r
    // (desktop coordinates).
    void tile(const Rect& r);
    void cascade(const Rect& r);
    bool hasTileableView() const;

    // cmNext brings the back-most window to the front; cmPrev sends the
    // front one to the back.
    void handleEvent(Event& event) override;
    // Windows a smaller desktop leaves out of reach come back.
    void changeBounds(const Rect& bounds) override;

  private:
    View* background_ = nullptr;
};

// Boxes and menus keep their place when their owner shrinks (windows grow
// with it). One left out of sight (for a window: its top row, or all of it
// past an edge) comes back whole, so that a modal question or a menu is
// never answered blind and a window can always be taken again.
void BringBackIntoSight(Group& group);

}  // namespace vx
