// A menu box: the framed, shadowed list of a submenu (or of a pop-up
// menu). Items show their caption from the fourth column and their
// right-hand text right-aligned; a separator is a line across the box, with
// its text, if any, written over the line from the fourth column in the
// disabled colour. A box cut to the screen scrolls with the highlight; a
// mark on its top or bottom frame (in the column of the submenu marks)
// tells that more items lie that way, and a press held on that frame row
// walks on.
#pragma once

#include <algorithm>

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
    // The first item shown.
    int topItem() const { return top_; }

  protected:
    // Nested boxes open beside this one, their first item level with the
    // item that opens them.
    Rect subMenuBounds(int index) const override;
    int itemAt(Point global) const override;
    void scrollToItem(int index) override;
    int scrollMarkAt(Point local) const override;
    // A page is the rows inside the frame.
    int pageItems() const override { return rows(); }

  private:
    int rows() const { return std::max(size.y - 2, 0); }
    bool moreBelow() const { return top_ + rows() < itemCount(); }

    int top_ = 0;
};

}  // namespace vx
