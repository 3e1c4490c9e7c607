// A list of items in one or more columns (filled top to bottom, then left
// to right) with a focused item and one scroll bar: a vertical bar that
// follows the focused item, or, for several columns, a horizontal bar that
// pages through them. Derived lists supply the items' texts (getText) or
// draw them themselves (drawItem), and may mark items as selected.
#pragma once

#include <string>

#include "toolkit/view.h"

namespace vx {

class ScrollBar;

class ListViewer : public View {
  public:
    ListViewer(const Rect& bounds, int numCols, ScrollBar* scrollBar);

    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;
    ScrollBar* scrollBar;

    // The text of an item, at most `maxLen` characters.
    virtual std::string getText(int item, int maxLen) const;
    // Draws one item's cell, `width` cells from `x` of `line`, in `color`.
    // The default writes a blank and getText.
    virtual void drawItem(DrawBuffer& line, int item, int x, int width, uint8_t color) const;
    // Items drawn in the selected colour; the default: none.
    virtual bool isSelected(int item) const;
    // Moves the focus (clamped; scrolls it into view). The hook derived
    // lists extend to follow the focus.
    virtual void focusItem(int item);
    // Space or a double click on an item: broadcasts cmListItemSelected
    // (info: the list) to the owner.
    virtual void selectItem(int item);
    void setRange(int count);
    void focusItemNum(int item) { focusItem(item); }

    void draw() override;
    // Entries 1 active normal, 2 inactive normal, 3 focused, 4 selected,
    // 5 column divider.
    const Palette& getPalette() const override;
    // Keys: arrows, PgUp, PgDn, Home, End, Ctrl+PgUp, Ctrl+PgDn, Space;
    // clicks focus, dragging follows, the wheel scrolls; the bar's changes.
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;
    void setState(uint16_t mask, bool enable) override;

  private:
    int colWidth() const;
    int itemAt(Point local) const;
    void syncBar();
};

}  // namespace vx
