/*
 * Keeps a scroll offset in step with up to two bars, either of which may be null. Calls from code
 * go through syncBars, which clamps delta and hands the bars their ranges; a bar moved by the user
 * reports back by broadcast, and handleEvent reads its value into delta.
 */
#include "toolkit/scroller.h"

#include <algorithm>

#include "toolkit/group.h"
#include "toolkit/scroll_bar.h"

namespace vx {

Scroller::Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), hScrollBar(hScrollBar), vScrollBar(vScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
    growMode = gfGrowHiX | gfGrowHiY;
}

const Palette& Scroller::getPalette() const {
    static const Palette palette{6, 7};
    return palette;
}

void Scroller::syncBars() {
    // A limit of 100 rows in a 25-row view lets delta.y run from 0 to 75; an area smaller than the
    // view pins it at 0.
    const Point maxDelta{std::max(limit.x - size.x, 0), std::max(limit.y - size.y, 0)};
    delta.x = std::clamp(delta.x, 0, maxDelta.x);
    delta.y = std::clamp(delta.y, 0, maxDelta.y);
    if (hScrollBar) hScrollBar->setParams(delta.x, 0, maxDelta.x, std::max(size.x - 1, 1), 1);
    if (vScrollBar) vScrollBar->setParams(delta.y, 0, maxDelta.y, std::max(size.y - 1, 1), 1);
    drawView();
}

void Scroller::scrollTo(int x, int y) {
    delta = {x, y};
    syncBars();
}

void Scroller::setLimit(int x, int y) {
    limit = {std::max(x, 0), std::max(y, 0)};
    syncBars();
}

void Scroller::changeBounds(const Rect& bounds) {
    // Must come first: syncBars computes the ranges from the new size.
    View::changeBounds(bounds);
    syncBars();
}

void Scroller::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        const Point now{hScrollBar ? hScrollBar->value : delta.x,
                        vScrollBar ? vScrollBar->value : delta.y};
        if (now != delta) {
            delta = now;
            drawView();
        }
    } else if (event.what == evMouseWheel && vScrollBar) {
        // The wheel moves the bar, not delta, so the bar does the clamping and its broadcast
        // scrolls the view.
        vScrollBar->setValue(vScrollBar->value + event.mouse.wheel * 3);
        clearEvent(event);
    }
}

}  // namespace vx
