// A window's border: title, number, close and zoom icons, the handles for
// moving and resizing with the mouse, and a single line round each view of
// the window marked ofFramed, joined to the border (the divider of panes).
#pragma once

#include "toolkit/view.h"

namespace vx {

class Frame : public View {
  public:
    explicit Frame(const Rect& bounds);

    void draw() override;
    // Entries 1 passive frame, 2 passive title, 3 active frame, 4 active
    // title, 5 icons (mapped onto the window's 1, 1, 2, 2, 3).
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
};

}  // namespace vx
