// The pop-up menu of a double right click: three file items on the plain
// desktop, eight with the window items when a window is open.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/menu_records.h"

namespace vx {

Menu BuildPopupMenu(bool withWindowItems);

// The rectangle the box must fit in, for a click at `at` on a screen of
// `screen` cells. The click position is first kept far enough from the
// right and bottom edges (32 x 5 cells free without a window, 22 x 9 with
// one: at 80 x 25 the limits are x 48, y 20 and x 58, y 16).
Rect PopupLimits(Point at, Point screen, bool withWindowItems);

}  // namespace vx
