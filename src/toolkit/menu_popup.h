// A pop-up menu: a menu box at a computed place, with no bar above it, run
// modally in the application. It returns the chosen command (0 when it was
// left without a choice) instead of posting it.
#pragma once

#include "toolkit/menu_box.h"

namespace vx {

// Where a pop-up box of `size` opened at `at` goes: at `at` where it fits
// inside `limits`; in a direction where it does not, moved back so that it
// ends at the limits' right or bottom edge (never off the screen's top or
// left).
Rect FitMenuBox(Point at, const Rect& limits, Point size);

class MenuPopup : public MenuBox {
  public:
    MenuPopup(const Rect& bounds, Menu* menu);
};

// Runs `menu` in a pop-up box with these bounds (screen coordinates).
uint16_t RunPopupMenu(Menu& menu, const Rect& bounds);

}  // namespace vx
