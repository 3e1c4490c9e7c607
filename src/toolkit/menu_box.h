// A menu box: the framed, shadowed list of a submenu (or of a pop-up
// menu). Items show their caption from the fourth column and their
// right-hand text right-aligned; a separator is a line across the box, with
// its text, if any, written over the line from the fourth column in the
// disabled colour.
#pragma once

#include "toolkit/menu_view.h"

namespace vx {

// A box's size for a menu: the widest line + 6 columns (caption, and the
// right-hand text or submenu mark with a gap of two), items + 2 rows.
Point MenuBoxSize(const Menu& menu);

// Bounds (screen coordinates) for a box of `size` wanted at `origin`, moved
// left and up as far as needed to stay on the screen between the menu bar
// and the status line, and cut to that height.
Rect PlaceMenuBox(Point origin, Point size);

class MenuBox : public MenuView {
  public:
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parentMenu);

    void draw() override;
    Rect itemRect(int index) const override;

  protected:
    // Nested boxes open beside this one, their first item level with the
    // item that opens them.
    Rect subMenuBounds(int index) const override;
};

}  // namespace vx
