/*
 * Shows a range of items in columns and moves a focused item through it by keys, mouse, wheel or
 * scroll bar. These inputs end in focusItem, which clamps the index, scrolls topItem, updates the
 * bar and redraws. draw and itemAt share one mapping between cells and items and have to change
 * together. A derived list calls setRange when its item count changes, because range bounds both
 * focus and drawing.
 */
#include "toolkit/list_viewer.h"

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/group.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

constexpr uint8_t kDivider = 0xB3;  // │

}  // namespace

ListViewer::ListViewer(const Rect& bounds, int numCols, ScrollBar* scrollBar)
    : View(bounds), numCols(std::max(numCols, 1)), scrollBar(scrollBar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast;
    syncBar();
}

const Palette& ListViewer::getPalette() const {
    static const Palette palette{26, 26, 27, 28, 29};
    return palette;
}

std::string ListViewer::getText(int, int) const {
    return {};
}

bool ListViewer::isSelected(int) const {
    return false;
}

void ListViewer::drawItem(DrawBuffer& line, int item, int x, int width, uint8_t color) const {
    // One cell goes to the leading blank. The resize below covers an override of getText that
    // ignores maxLen.
    std::string text = getText(item, std::max(width - 1, 0));
    if (int(text.size()) > width - 1) text.resize(size_t(std::max(width - 1, 0)));
    line.moveStr(x + 1, text, color);
}

int ListViewer::colWidth() const {
    return std::max(size.x / numCols, 1);
}

// A page in one column keeps a row of overlap: 10 rows give 9. With 3 columns of 10 rows a page is
// 30 and a step is 10, one whole column.
void ListViewer::syncBar() {
    if (!scrollBar) return;
    const int page = numCols == 1 ? std::max(size.y - 1, 1) : size.y * numCols;
    const int step = numCols == 1 ? 1 : size.y;
    scrollBar->setParams(focused, 0, std::max(range - 1, 0), page, step);
}

// Sets focused directly, not through the focusItem hook, so a derived list that follows the focus
// isn't told of a shift made here.
void ListViewer::setRange(int count) {
    range = std::max(count, 0);
    focused = std::clamp(focused, 0, std::max(range - 1, 0));
    topItem = std::clamp(topItem, 0, std::max(range - 1, 0));
    syncBar();
    drawView();
}

void ListViewer::focusItem(int item) {
    focused = std::clamp(item, 0, std::max(range - 1, 0));
    const int perPage = size.y * numCols;
    if (size.y > 0) {
        // One column scrolls just far enough: 10 rows, topItem 0 and item 12 give topItem 3.
        // Several columns round to a column start: with 3 columns of 10 rows, item 34 gives 34 - 4
        // - 20 = 10, which puts it in the last column.
        if (focused < topItem) {
            topItem = numCols == 1 ? focused : focused - focused % size.y;
        } else if (focused >= topItem + perPage) {
            topItem = numCols == 1 ? focused - size.y + 1
                                   : focused - focused % size.y - (numCols - 1) * size.y;
        }
        topItem = std::max(topItem, 0);
    }
    // focused is already set here, and handleEvent ignores a bar whose value equals it, so the two
    // don't keep updating each other.
    if (scrollBar && scrollBar->value != focused) scrollBar->setValue(focused);
    drawView();
}

// The broadcast carries the list, not the index, so a receiver has to read focused.
void ListViewer::selectItem(int) {
    if (owner()) broadcast(owner(), cmListItemSelected, this);
}

void ListViewer::draw() {
    const bool active = getState(sfSelected) && getState(sfActive);
    const uint8_t normal = mapColor(active ? 1 : 2);
    const uint8_t focusedColor = mapColor(3);
    const uint8_t selectedColor = mapColor(4);
    const uint8_t divider = mapColor(5);
    const int width = colWidth();
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer line(size.x);
        line.moveChar(0, ' ', normal, size.x);
        for (int col = 0; col < numCols; ++col) {
            const int x = col * width;
            const int item = topItem + col * size.y + y;
            // The last column takes the remainder: 32 cells in 3 columns give 10, 10 and 12. The
            // others give up one cell to the divider.
            const int cellWidth = col == numCols - 1 ? size.x - x : width;
            uint8_t color = normal;
            if (item < range) {
                if (active && item == focused) {
                    color = focusedColor;
                } else if (isSelected(item)) {
                    color = selectedColor;
                }
                line.moveChar(x, ' ', color, cellWidth - (col < numCols - 1 ? 1 : 0));
                drawItem(line, item, x, cellWidth - (col < numCols - 1 ? 1 : 0), color);
            }
            if (col < numCols - 1) line.moveChar(x + width - 1, kDivider, divider, 1);
        }
        writeLine(0, y, size.x, 1, line);
    }
}

// The result can reach range or more on an empty cell, so callers compare it with range. The
// column is clamped because the cells left over by the division belong to the last column.
int ListViewer::itemAt(Point local) const {
    const int col = std::clamp(local.x / colWidth(), 0, numCols - 1);
    return topItem + col * size.y + std::clamp(local.y, 0, std::max(size.y - 1, 0));
}

void ListViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    // The page depends on the view's size, so this follows the base call.
    syncBar();
}

void ListViewer::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    if (mask & (sfSelected | sfActive | sfVisible)) {
        if (scrollBar && (mask & sfVisible)) {
            if (enable) {
                scrollBar->show();
            } else {
                scrollBar->hide();
            }
        }
        drawView();
    }
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            if (range == 0) {
                clearEvent(event);
                break;
            }
            const bool doubleClick = event.mouse.doubleClick;
            Event tracking = event;
            // The first pass handles the press itself. Above or below the list, evMouseAuto moves
            // the focus by one item, while plain movement leaves it alone.
            do {
                const Point at = makeLocal(tracking.mouse.where);
                int item = focused;
                if (at.y >= 0 && at.y < size.y) {
                    item = itemAt(at);
                } else if (tracking.what == evMouseAuto) {
                    item = at.y < 0 ? focused - 1 : focused + 1;
                }
                if (item >= 0 && item < range) focusItem(item);
            } while (mouseEvent(tracking, evMouseMove | evMouseAuto));
            if (doubleClick && itemAt(makeLocal(event.mouse.where)) < range) selectItem(focused);
            clearEvent(event);
            break;
        }
        case evMouseWheel:
            if (range > 0) {
                focusItem(focused + event.mouse.wheel * (numCols == 1 ? 1 : size.y));
                clearEvent(event);
            }
            break;
        case evKeyDown: {
            if (event.keyDown.charCode() == ' ' && focused < range) {
                selectItem(focused);
                clearEvent(event);
                break;
            }
            const int page = size.y * numCols;
            int to = focused;
            switch (event.keyDown.keyCode) {
                case kb::Up:
                    to = focused - 1;
                    break;
                case kb::Down:
                    to = focused + 1;
                    break;
                case kb::Right:
                    // One column has no use for Left and Right; returning leaves the event
                    // uncleared for others.
                    if (numCols == 1) return;
                    to = focused + size.y;
                    break;
                case kb::Left:
                    if (numCols == 1) return;
                    to = focused - size.y;
                    break;
                case kb::PgDn:
                    to = focused + page;
                    break;
                case kb::PgUp:
                    to = focused - page;
                    break;
                case kb::Home:
                    to = topItem;
                    break;
                case kb::End:
                    to = topItem + page - 1;
                    break;
                case kb::CtrlPgDn:
                    to = range - 1;
                    break;
                case kb::CtrlPgUp:
                    to = 0;
                    break;
                default:
                    return;
            }
            // Without the range test, an empty list would give std::clamp an upper bound of -1,
            // below its lower one, which is undefined behaviour.
            if (range > 0) focusItem(std::clamp(to, 0, range - 1));
            clearEvent(event);
            break;
        }
        case evBroadcast:
            if (event.message.command == cmScrollBarChanged && scrollBar &&
                event.message.infoPtr == scrollBar && scrollBar->value != focused && range > 0)
                focusItem(scrollBar->value);
            break;
        default:
            break;
    }
}

}  // namespace vx
