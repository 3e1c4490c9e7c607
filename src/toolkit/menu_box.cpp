/*
 * Measures, places and paints the framed list that a submenu or a pop-up menu is shown as.
 * MenuBoxSize works out the size the items ask for, PlaceMenuBox fits that size to the screen, and
 * subMenuBounds chains the two for a nested box. When the height had to be cut, top_ is the first
 * item shown: painting, hit testing and the scroll marks count their rows from it and must agree
 * on that offset. Only scrollToItem changes top_, and it repaints when it does.
 */
#include "toolkit/menu_box.h"

#include <algorithm>

#include "toolkit/program.h"

namespace vx {
namespace {

// Box drawing characters of code page 437.
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3;
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kTeeLeft = 0xC3, kTeeRight = 0xB4;
constexpr uint8_t kSubMenuMark = 0x10;  // ►
constexpr uint8_t kMoreAbove = 0x1E;    // ▲
constexpr uint8_t kMoreBelow = 0x1F;    // ▼

// Captions start here: a blank margin, the frame, a blank.
constexpr int kTextColumn = 3;

// An empty text counts as plain too, so such a separator draws as a bare line and adds nothing to
// the width.
bool isPlainSeparator(const MenuItem& item) {
    return item.rightText.empty() || item.rightText == kPlainSeparator;
}

}  // namespace

Point MenuBoxSize(const Menu& menu) {
    int widest = 0;
    for (const MenuItem& item : menu.items) {
        int w = 0;
        if (item.isSeparator()) {
            w = isPlainSeparator(item) ? 0 : int(item.rightText.size());
        } else {
            w = CStrLen(item.caption);
            if (item.subMenu) {
                w += 2;
            } else if (!item.rightText.empty()) {
                w += int(item.rightText.size()) + 2;
            }
        }
        widest = std::max(widest, w);
    }
    // A widest line of 12 gives 18 columns, three on each side for margin, frame and blank. An
    // empty menu gives 6 by 2, a bare frame.
    return {widest + 2 * kTextColumn, int(menu.items.size()) + 2};
}

Rect PlaceMenuBox(Point origin, Point size) {
    Point screen{80, 25};
    int top = 0;
    int bottom = screen.y;
    if (Program* app = TheApplication()) {
        screen = app->size;
        bottom = screen.y;
        if (View* bar = app->menuBar(); bar && bar->getState(sfVisible)) top = bar->origin.y + 1;
        if (View* line = app->statusLine(); line && line->getState(sfVisible))
            bottom = line->origin.y;
    }
    // The size is cut before the origin is clamped, because the clamp needs the final size. With
    // the bar on row 0 and the status line on row 24, top is 1 and bottom 24, so a box of 30 rows
    // becomes 23 rows starting at row 1.
    size.y = std::min(size.y, std::max(bottom - top, 0));
    size.x = std::min(size.x, screen.x);
    origin.x = std::clamp(origin.x, 0, std::max(screen.x - size.x, 0));
    // The inner max keeps the upper limit from dropping below the lower one, which std::clamp does
    // not allow.
    origin.y = std::clamp(origin.y, top, std::max(bottom - size.y, top));
    return Rect(origin, origin + size);
}

MenuBox::MenuBox(const Rect& bounds, Menu* menu, MenuView* parentMenu)
    : MenuView(bounds, menu, parentMenu) {
    state |= sfShadow;
}

Rect MenuBox::itemRect(int index) const {
    // Inside the frame; items scrolled out of the box are not shown.
    if (index < top_ || index >= top_ + rows() || index >= itemCount()) return Rect();
    const int y = index - top_ + 1;
    return Rect(2, y, size.x - 2, y + 1);
}

int MenuBox::itemAt(Point global) const {
    const Point local = makeLocal(global);
    if (local.x < 2 || local.x >= size.x - 2 || local.y < 1 || local.y > rows()) return -1;
    const int index = top_ + local.y - 1;
    if (index >= itemCount() || menu()->items[size_t(index)].isSeparator()) return -1;
    return index;
}

void MenuBox::scrollToItem(int index) {
    const int before = top_;
    if (index < top_) top_ = index;
    // With 5 rows shown from 0, index 7 gives 7 - 5 + 1 = 3, which puts the item on the last row.
    // The clamp below then keeps blank rows from showing after the last item.
    if (index >= top_ + rows()) top_ = index - rows() + 1;
    top_ = std::clamp(top_, 0, std::max(itemCount() - rows(), 0));
    if (top_ != before) drawView();
}

int MenuBox::scrollMarkAt(Point local) const {
    if (local.y == 0 && top_ > 0) return -1;
    if (local.y == size.y - 1 && moreBelow()) return 1;
    return 0;
}

Rect MenuBox::subMenuBounds(int index) const {
    const Menu& sub = *menu()->items[size_t(index)].subMenu;
    // The row is one above the item's own, because the new box's frame takes it and its first item
    // then lies level with this one.
    return PlaceMenuBox(makeGlobal({size.x, index - top_}), MenuBoxSize(sub));
}

void MenuBox::draw() {
    const uint16_t normal = getColor(mcNormal);
    const uint8_t frame = uint8_t(normal);
    DrawBuffer b(size.x);
    // The blanks come first: they wipe what the last row left in the shared buffer and keep the
    // outermost column on either side free of the frame.
    auto frameLine = [&](uint8_t left, uint8_t fill, uint8_t right) {
        b.moveChar(0, ' ', frame, size.x);
        b.moveChar(2, fill, frame, size.x - 4);
        b.putChar(1, left);
        b.putChar(size.x - 2, right);
    };
    // The scroll marks stand in the column of the submenu marks.
    const int markColumn = size.x - kTextColumn - 1;
    frameLine(kTopLeft, kHorizontal, kTopRight);
    if (top_ > 0) b.putChar(markColumn, kMoreAbove);
    writeLine(0, 0, size.x, 1, b);
    const Menu* m = menu();
    for (int i = 0; i < rows(); ++i) {
        const int index = top_ + i;
        const MenuItem* item = index < itemCount() ? &m->items[size_t(index)] : nullptr;
        if (item && item->isSeparator()) {
            frameLine(kTeeLeft, kHorizontal, kTeeRight);
            if (!isPlainSeparator(*item)) {
                // In a box 20 columns wide this is 15, columns 3 to 17, so a long text stops just
                // before the frame in column 18.
                const int room = std::max(size.x - 2 - kTextColumn, 0);
                b.moveStr(kTextColumn, std::string_view(item->rightText).substr(0, size_t(room)),
                          uint8_t(getColor(mcDisabled)));
            }
        } else {
            frameLine(kVertical, ' ', kVertical);
            if (item) {
                const bool highlighted = index == currentIndex();
                const uint16_t colors = captionColors(*item, highlighted);
                b.moveChar(2, ' ', uint8_t(colors), size.x - 4);
                b.moveCStr(kTextColumn, item->caption, colors);
                if (item->subMenu) {
                    b.putChar(size.x - kTextColumn - 1, kSubMenuMark);
                } else if (!item->rightText.empty()) {
                    b.moveStr(size.x - kTextColumn - int(item->rightText.size()), item->rightText,
                              uint8_t(colors));
                }
                // The caption and texts never cover the frame.
                b.moveChar(size.x - 2, kVertical, frame, 1);
                b.moveChar(size.x - 1, ' ', frame, 1);
            }
        }
        writeLine(0, i + 1, size.x, 1, b);
    }
    frameLine(kBottomLeft, kHorizontal, kBottomRight);
    if (moreBelow()) b.putChar(markColumn, kMoreBelow);
    writeLine(0, size.y - 1, size.x, 1, b);
}

}  // namespace vx
