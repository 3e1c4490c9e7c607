/*
 * Lays out, draws and drives a block of items for derived classes that supply the icon, the mark
 * and the effect of a press. Item i stands in row i % size.y, and drawing, mouse hits and the Left
 * and Right keys count on that numbering. A click, Space or a hot key goes through press() and
 * then changed(), which redraws and reports to onChange; the arrows move sel and call movedTo()
 * instead.
 */
#include "toolkit/cluster.h"

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/group.h"
#include "toolkit/hot_key.h"

namespace vx {

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items(std::move(items)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    // The move has emptied the parameter, so the member gives the size. An item added to items
    // later counts as not visible.
    hidden_.assign(this->items.size(), false);
}

const Palette& Cluster::getPalette() const {
    static const Palette palette{16, 17, 18, 18, 31};
    return palette;
}

void Cluster::setItemVisible(int item, bool visible) {
    if (item < 0 || item >= int(hidden_.size())) return;
    hidden_[size_t(item)] = !visible;
    // When no visible item is left, step() gives back the same index and sel stays on the hidden
    // item.
    if (!visible && sel == item) sel = step(item, 1);
    drawView();
}

bool Cluster::itemVisible(int item) const {
    return item >= 0 && item < int(hidden_.size()) && !hidden_[size_t(item)];
}

// Hidden captions still count in the width, so hiding an item never shifts the columns. With
// size.y 3 and a longest first-column caption of 8 cells, item 4 starts at 8 + 6 = 14.
int Cluster::columnX(int item) const {
    // Each column is as wide as its longest caption plus the icon and a gap.
    const int rows = std::max(size.y, 1);
    int x = 0;
    for (int first = 0; first + rows <= item; first += rows) {
        int widest = 0;
        for (int i = first; i < first + rows && i < int(items.size()); ++i)
            widest = std::max(widest, CStrLen(items[size_t(i)]));
        x += widest + 6;
    }
    return x;
}

int Cluster::itemAt(Point local) const {
    if (local.y < 0 || local.y >= size.y) return -1;
    // Going down from the last item lets the right-most column starting at or before the click
    // win: with 3 rows and columns at 0 and 14, x 20 in row 1 gives item 4.
    for (int i = int(items.size()) - 1; i >= 0; --i)
        if (i % std::max(size.y, 1) == local.y && columnX(i) <= local.x)
            return itemVisible(i) ? i : -1;
    return -1;
}

int Cluster::step(int from, int delta) const {
    const int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps the index in range when moving back: from 0 by -1 among 5 items
        // gives -1, then 4.
        const int i = ((from + delta * k) % n + n) % n;
        if (itemVisible(i)) return i;
    }
    return from;
}

void Cluster::draw() {
    // The low byte names the text's palette entry, the high byte the shortcut's.
    const uint16_t normal = getColor(0x0301);
    const uint16_t focusedColor = getColor(0x0402);
    const uint16_t disabled = getColor(0x0505);
    const int rows = std::max(size.y, 1);
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer line(size.x);
        line.moveChar(0, ' ', uint8_t(normal & 0xFF), size.x);
        for (int i = y; i < int(items.size()); i += rows) {
            if (!itemVisible(i)) continue;
            const int x = columnX(i);
            uint16_t colors = normal;
            if (getState(sfDisabled)) {
                colors = disabled;
            } else if (i == sel && getState(sfFocused)) {
                colors = focusedColor;
            }
            // i - y is the first item of this column; the width must agree with columnX() so that
            // the focus colour fills the column exactly.
            const int widest = [&] {
                int w = 0;
                for (int j = i - y; j < i - y + rows && j < int(items.size()); ++j)
                    w = std::max(w, CStrLen(items[size_t(j)]));
                return w;
            }();
            line.moveChar(x, ' ', uint8_t(colors & 0xFF), widest + 6);
            line.moveStr(x, icon(), uint8_t(colors & 0xFF));
            if (mark(i)) line.putChar(x + 2, markChar());
            line.moveCStr(x + 5, items[size_t(i)], colors);
        }
        writeLine(0, y, size.x, 1, line);
    }
    cursor = {columnX(sel) + 2, sel % rows};
}

void Cluster::movedTo(int) {}

void Cluster::changed(int item) {
    drawView();
    if (onChange) onChange(item);
}

void Cluster::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    if (mask & sfSelected) drawView();
}

void Cluster::setData(const DialogField& field) {
    // A field of another type leaves the value alone, and loading a value does not call onChange.
    if (const auto* word = std::get_if<uint16_t>(&field)) {
        value = *word;
        drawView();
    }
}

DialogField Cluster::getData() const {
    return value;
}

void Cluster::handleEvent(Event& event) {
    View::handleEvent(event);
    if (items.empty()) return;
    switch (event.what) {
        case evMouseDown: {
            const int item = itemAt(makeLocal(event.mouse.where));
            if (item >= 0) {
                sel = item;
                press(item);
                changed(item);
            }
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const bool focusedPhase = owner() && owner()->phase == Phase::Focused;
            if (focusedPhase && getState(sfFocused)) {
                int to = -1;
                switch (event.keyDown.keyCode) {
                    case kb::Up:
                        to = step(sel, -1);
                        break;
                    case kb::Down:
                        to = step(sel, 1);
                        break;
                    case kb::Left:
                        // Left and Right neither wrap nor skip hidden items: with size.y 3, item 4
                        // goes to 1 or 7, or stays. The key is consumed even then.
                        to = sel - size.y >= 0 && itemVisible(sel - size.y) ? sel - size.y : sel;
                        break;
                    case kb::Right:
                        to = sel + size.y < int(items.size()) && itemVisible(sel + size.y)
                                 ? sel + size.y
                                 : sel;
                        break;
                    default:
                        break;
                }
                if (to >= 0) {
                    sel = to;
                    movedTo(sel);
                    drawView();
                    clearEvent(event);
                    return;
                }
                if (event.keyDown.charCode() == ' ') {
                    press(sel);
                    changed(sel);
                    clearEvent(event);
                    return;
                }
            }
            // A cluster a dialog hides keeps its place in the key phases.
            if (!getState(sfVisible)) break;
            // A bare letter counts only after the focused view has had its chance at the key.
            const bool plain = owner() && owner()->phase == Phase::PostProcess;
            for (int i = 0; i < int(items.size()); ++i) {
                if (!itemVisible(i) || !MatchesHotKey(event, HotKeyOf(items[size_t(i)]), plain))
                    continue;
                // The focus is taken first, so a refusal leaves both sel and the value unchanged.
                if (!focus()) return;
                sel = i;
                press(i);
                changed(i);
                clearEvent(event);
                return;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace vx
