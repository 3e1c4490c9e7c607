/*
 * Places a pop-up box within given limits and runs it modally, giving 0 when there is no
 * application to run it in.
 */
#include "toolkit/menu_popup.h"

#include <algorithm>

#include "toolkit/program.h"

namespace vx {

Rect FitMenuBox(Point at, const Rect& limits, Point size) {
    Point origin = at;
    if (origin.x + size.x > limits.b.x) origin.x = limits.b.x - size.x;
    if (origin.y + size.y > limits.b.y) origin.y = limits.b.y - size.y;
    // Clamped last, so a box too large for the limits starts at 0, not off the screen.
    origin.x = std::max(origin.x, 0);
    origin.y = std::max(origin.y, 0);
    return Rect(origin, origin + size);
}

MenuPopup::MenuPopup(const Rect& bounds, Menu* menu) : MenuBox(bounds, menu, nullptr) {}

uint16_t RunPopupMenu(Menu& menu, const Rect& bounds) {
    Program* app = TheApplication();
    if (!app) return 0;
    MenuPopup popup(bounds, &menu);
    return app->execView(&popup);
}

}  // namespace vx
