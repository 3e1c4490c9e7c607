/*
 * Keeps a value within a range, shows it as an indicator on a track between two arrows, and moves
 * it by mouse, wheel or keys. Changes of value and range go through setParams(), which clamps,
 * redraws and tells the owner. Drawing and hit testing both rely on indicatorPos(), so a click
 * meets the part that is seen. A mouse press is followed in a loop inside handleEvent() until
 * mouseEvent() reports its end.
 */
#include "toolkit/scroll_bar.h"

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/group.h"

namespace vx {
namespace {

constexpr uint8_t kPageChar = 0xB1;       // ▒
constexpr uint8_t kIndicatorChar = 0xFE;  // ■

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
    // A vertical bar keeps to its owner's right edge and grows in height; a horizontal one keeps
    // to the bottom edge and grows in width.
    growMode = vertical() ? uint8_t(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                          : uint8_t(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

const Palette& ScrollBar::getPalette() const {
    // Track, arrows and indicator, in this order, lead to the owner's entries 4, 5 and 5, which in
    // a window palette are the scroll bar's page and controls.
    static const Palette palette{4, 5, 5};
    return palette;
}

void ScrollBar::setKeyboard(bool enable) {
    if (enable) {
        options |= ofPreProcess;
    } else {
        options &= uint16_t(~ofPreProcess);
    }
}

void ScrollBar::setParams(int newValue, int newMin, int newMax, int newPg, int newAr) {
    // Raised first because std::clamp needs a lower bound no greater than the upper: a range of 5
    // to 2 becomes 5 to 5.
    newMax = std::max(newMax, newMin);
    newValue = std::clamp(newValue, newMin, newMax);
    const bool changed = newValue != value;
    const bool redraw = changed || newMin != minVal || newMax != maxVal;
    value = newValue;
    minVal = newMin;
    maxVal = newMax;
    pgStep = newPg;
    arStep = newAr;
    if (redraw) drawView();
    // Sent last, when the fields are all stored, so a listener reads the new state. It also goes
    // out when a narrower range moves the value, as 90 does to 50 in 0 to 50. An unchanged value
    // sends nothing, so two bars that set each other come to rest.
    if (changed && owner()) broadcast(owner(), cmScrollBarChanged, this);
}

void ScrollBar::setValue(int newValue) {
    setParams(newValue, minVal, maxVal, pgStep, arStep);
}
void ScrollBar::setRange(int newMin, int newMax) {
    setParams(value, newMin, newMax, pgStep, arStep);
}

// Cell 0 and the last cell are arrows, so the indicator runs from 1 to length() - 2. For length
// 12, range 0 to 100 and value 50, the track is 9 and 1 + (450 + 50) / 100 gives cell 6. The early
// return avoids dividing by an empty range, and 64 bits keep the product from overflowing.
int ScrollBar::indicatorPos() const {
    const int track = length() - 3;
    if (track <= 0 || maxVal == minVal) return 1;
    return 1 + int((int64_t(value - minVal) * track + (maxVal - minVal) / 2) / (maxVal - minVal));
}

void ScrollBar::draw() {
    const int n = length();
    if (n <= 0) return;
    DrawBuffer cells(n);
    cells.moveChar(0, kPageChar, mapColor(1), n);
    cells.moveChar(0, vertical() ? 0x1E : 0x11, mapColor(2), 1);
    // Later cells overwrite the track: a bar of one cell shows just the first arrow, and one of
    // two cells has no indicator.
    if (n > 1) cells.moveChar(n - 1, vertical() ? 0x1F : 0x10, mapColor(2), 1);
    if (n > 2) cells.moveChar(indicatorPos(), kIndicatorChar, mapColor(3), 1);
    // writeLine() puts a buffer along a row, so a vertical bar is written one cell per row.
    if (vertical()) {
        for (int y = 0; y < n; ++y) {
            DrawBuffer one(1);
            one.moveBuf(0, cells.data() + y, 1);
            writeLine(0, y, 1, 1, one);
        }
    } else {
        writeLine(0, 0, n, 1, cells);
    }
}

// Positions beyond either end count as the arrow there, so a caller that needs the pointer inside
// the bar must test that itself.
ScrollBar::Part ScrollBar::partAt(int pos) const {
    if (pos <= 0) return Part::UpArrow;
    if (pos >= length() - 1) return Part::DownArrow;
    const int at = indicatorPos();
    if (pos < at) return Part::PageUp;
    if (pos > at) return Part::PageDown;
    return Part::Indicator;
}

int ScrollBar::stepFor(Part part) const {
    switch (part) {
        case Part::UpArrow:
            return -arStep;
        case Part::DownArrow:
            return arStep;
        case Part::PageUp:
            return -pgStep;
        case Part::PageDown:
            return pgStep;
        case Part::Indicator:
            break;
    }
    return 0;
}

void ScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            if (owner()) broadcast(owner(), cmScrollBarClicked, this);
            auto along = [&](const Event& e) {
                const Point at = makeLocal(e.mouse.where);
                return vertical() ? at.y : at.x;
            };
            const Part part = partAt(along(event));
            // mouseEvent() overwrites the event it is given, so the loops work on a copy and the
            // original press is cleared at the end.
            Event tracking = event;
            if (part == Part::Indicator) {
                const int track = length() - 3;
                while (mouseEvent(tracking, evMouseMove | evMouseAuto)) {
                    // A three-cell bar has an indicator but nowhere to move it. The loop still
                    // runs until the button is released, and the division below is never reached
                    // with 0.
                    if (track <= 0) continue;
                    const int pos = std::clamp(along(tracking), 1, track + 1) - 1;
                    // The inverse of indicatorPos(), rounded to the nearest value: with track 9
                    // and range 0 to 100, cell 6 gives pos 5 and (500 + 4) / 9 = 56, which is
                    // drawn in cell 6 again.
                    setValue(minVal + int((int64_t(pos) * (maxVal - minVal) + track / 2) / track));
                }
            } else {
                // Steps once, then again on each repeat while held over the same part.
                setValue(value + stepFor(part));
                while (mouseEvent(tracking, evMouseAuto)) {
                    if (mouseInView(tracking.mouse.where) && partAt(along(tracking)) == part)
                        setValue(value + stepFor(part));
                }
            }
            clearEvent(event);
            break;
        }
        case evMouseWheel:
            if (vertical()) {
                // Three arrow steps per notch, with a step of at least 1 so that the wheel moves a
                // bar whose arStep is 0. A horizontal bar leaves the event for others.
                setValue(value + event.mouse.wheel * std::max(arStep, 1) * 3);
                clearEvent(event);
            }
            break;
        case evKeyDown: {
            if (!keyboard() || !getState(sfVisible)) break;
            int to = value;
            const uint16_t key = event.keyDown.keyCode;
            if (vertical()) {
                switch (key) {
                    case kb::Up:
                        to -= arStep;
                        break;
                    case kb::Down:
                        to += arStep;
                        break;
                    case kb::PgUp:
                        to -= pgStep;
                        break;
                    case kb::PgDn:
                        to += pgStep;
                        break;
                    case kb::CtrlPgUp:
                        to = minVal;
                        break;
                    case kb::CtrlPgDn:
                        to = maxVal;
                        break;
                    default:
                        // Returns without clearing the event, so keys the bar has no use for
                        // remain available to other views.
                        return;
                }
            } else {
                switch (key) {
                    case kb::Left:
                        to -= arStep;
                        break;
                    case kb::Right:
                        to += arStep;
                        break;
                    case kb::CtrlLeft:
                        to -= pgStep;
                        break;
                    case kb::CtrlRight:
                        to += pgStep;
                        break;
                    case kb::Home:
                        to = minVal;
                        break;
                    case kb::End:
                        to = maxVal;
                        break;
                    default:
                        return;
                }
            }
            // The key counts as used even when the value is already at its limit and nothing
            // changes.
            setValue(to);
            clearEvent(event);
            break;
        }
        default:
            break;
    }
}

}  // namespace vx
