/*
 * Keeps a background behind the windows, arranges the tileable ones and changes the front window
 * on cmNext and cmPrev. The code relies on views() running from front to back: tiling starts with
 * the front window, cascading gives it the largest offset, and cmNext takes the last match. A
 * resize goes through the group first, then brings back views left out of reach.
 */
#include "toolkit/desktop.h"

#include <algorithm>
#include <cmath>

#include "toolkit/background.h"
#include "toolkit/window.h"

namespace vx {
namespace {

bool tileable(const View* v) {
    return (v->options & ofTileable) && v->getState(sfVisible);
}

// The largest n with n * n <= count.
int floorSqrt(int count) {
    // Starting at 1 keeps the result usable as a divisor; 7 gives 2, since 3 * 3 is already too
    // many.
    int n = 1;
    while ((n + 1) * (n + 1) <= count) ++n;
    return n;
}

}  // namespace

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    setBackground(new Background(getExtent()));
}

void Desktop::setBackground(View* background) {
    if (background_) destroy(background_);  // empties the slot
    background_ = background;
    if (background_) insertBefore(background_, nullptr);
}

void Desktop::remove(View* view) {
    // Clears the slot before the group lets the view go, so that background_ does not keep
    // pointing at a removed view.
    if (view == background_) background_ = nullptr;
    Group::remove(view);
}

bool Desktop::hasTileableView() const {
    return firstThat(tileable) != nullptr;
}

void Desktop::tile(const Rect& r) {
    std::vector<View*> windows;
    for (View* v : views())
        if (tileable(v)) windows.push_back(v);
    const int n = int(windows.size());
    if (n == 0 || r.empty()) return;
    // Lines of windows: rows of windows side by side when columns come
    // first, otherwise columns of windows one above the other; the last
    // lines hold one window more when n does not divide evenly.
    const int lines = floorSqrt(n);
    // Seven windows make 2 lines with base 3 and longer 1: the first line holds 3, the second 4.
    const int base = n / lines;
    const int longer = n % lines;
    const int across = tileColumnsFirst ? r.height() : r.width();
    const int along = tileColumnsFirst ? r.width() : r.height();
    int k = 0;
    for (int line = 0; line < lines; ++line) {
        const int count = base + (line >= lines - longer ? 1 : 0);
        // Multiplying before dividing spreads the remainder and gives neighbours a common edge,
        // without gaps: 80 cells over 3 lines are cut at 0, 26, 53 and 80.
        const int lineStart = line * across / lines;
        const int lineEnd = (line + 1) * across / lines;
        for (int i = 0; i < count; ++i, ++k) {
            const int start = i * along / count;
            const int end = (i + 1) * along / count;
            Rect bounds = tileColumnsFirst ? Rect(start, lineStart, end, lineEnd)
                                           : Rect(lineStart, start, lineEnd, end);
            bounds.move(r.a.x, r.a.y);
            windows[size_t(k)]->locate(bounds);
        }
    }
}

void Desktop::cascade(const Rect& r) {
    std::vector<View*> windows;
    for (View* v : views())
        if (tileable(v)) windows.push_back(v);
    const int n = int(windows.size());
    if (n == 0 || r.empty()) return;
    // The back-most window at the top left, each next one a cell further in;
    // the offset stops growing where windows would get below their minimum.
    Point min, max;
    windows.front()->sizeLimits(min, max);
    // Only the front window's minimum is consulted. In an 80 x 23 area with a 16 x 6 minimum, room
    // is 17, so of 20 windows the front three share offset 17. An area below the minimum gives 0.
    const int room = std::max(0, std::min(r.width() - min.x, r.height() - min.y));
    for (int i = 0; i < n; ++i) {
        const int offset = std::min(n - 1 - i, room);
        windows[size_t(i)]->locate(Rect(r.a.x + offset, r.a.y + offset, r.b.x, r.b.y));
    }
}

void Desktop::handleEvent(Event& event) {
    // The group's views get the event first; its type is tested afterwards, so a command already
    // consumed there is not obeyed twice.
    Group::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmNext) {
        View* back = nullptr;
        for (View* v : views())
            if (v != background_ && (v->options & ofSelectable) && v->getState(sfVisible)) back = v;
        // The command is consumed even when the focus cannot be released or the back-most window
        // is already current.
        if (back && back != current && canReleaseFocus()) back->select();
        clearEvent(event);
    } else if (event.message.command == cmPrev) {
        if (current && canReleaseFocus()) {
            View* front = current;
            // This puts the window behind the others but still ahead of the background; the loop
            // then selects the first eligible view left in front.
            front->putInFrontOf(background_);
            for (View* v : views())
                if (v != front && (v->options & ofSelectable) && v->getState(sfVisible)) {
                    v->select();
                    break;
                }
        }
        clearEvent(event);
    }
}

void BringBackIntoSight(Group& group) {
    const Rect extent = group.getExtent();
    for (View* view : group.views()) {
        const bool window = dynamic_cast<Window*>(view) != nullptr;
        // Views that follow their owner's edges (the background, the bars)
        // are placed by it.
        if (!window && view->growMode != 0) continue;
        const Rect b = view->getBounds();
        const bool inSight = window ? b.a.y >= extent.a.y && b.a.y < extent.b.y &&
                                          b.b.x > extent.a.x && b.a.x < extent.b.x
                                    : b.a.x >= extent.a.x && b.a.y >= extent.a.y &&
                                          b.b.x <= extent.b.x && b.b.y <= extent.b.y;
        if (inSight) continue;
        // The size is kept: a 30-wide window at x 90 on an 80-wide desktop moves to 50. The inner
        // max keeps clamp's upper bound from falling below the lower one, so an oversized view
        // lands at the top left.
        view->moveTo(
            std::clamp(b.a.x, extent.a.x, std::max(extent.a.x, extent.b.x - view->size.x)),
            std::clamp(b.a.y, extent.a.y, std::max(extent.a.y, extent.b.y - view->size.y)));
    }
}

void Desktop::changeBounds(const Rect& bounds) {
    // The group must take its new size first, because the sight test measures against getExtent().
    Group::changeBounds(bounds);
    BringBackIntoSight(*this);
}

}  // namespace vx
