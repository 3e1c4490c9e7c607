/*
 * Draws a window's border with its title, number and icons, and turns mouse presses on that border
 * into commands or drags. The window's flags decide which icons and gestures are offered, and
 * drawing and hit testing share the icon positions, so the two must change together. PaneLines is
 * rebuilt for each drawing: it collects line directions per cell for framed sibling views, then
 * replaces cells in the rows being composed. Without an owning window the border is still drawn,
 * but presses are left alone.
 */
#include "toolkit/frame.h"

#include <string>
#include <vector>

#include "toolkit/window.h"

namespace vx {
namespace {

struct Lines {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr Lines kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr Lines kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

constexpr int kCloseIconX = 2;
constexpr int kIconWidth = 3;
int zoomIconX(int width) {
    // Mirrors the close icon, leaving two cells up to the right edge: width 20 puts it at 15 to
    // 17.
    return width - 5;
}

Window* windowOf(const Frame& frame) {
    return dynamic_cast<Window*>(frame.owner());
}

// The dividers of framed panes: the outline of each visible view marked
// ofFramed, one cell outside its bounds, is a single line; where it meets
// the border the border takes a joint. Each cell records the directions in
// which a line leaves it.
enum LineEnds : uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

class PaneLines {
  public:
    explicit PaneLines(const Frame& frame)
        : width_(frame.size.x), height_(frame.size.y), ends_(size_t(width_ * height_)) {
        if (!frame.owner()) return;
        for (const View* view : frame.owner()->views()) {
            if (view == &frame || !(view->options & ofFramed) || !view->getState(sfVisible))
                continue;
            const Point a = view->origin - frame.origin - Point{1, 1};
            // With the frame at 0,0, a view at 5,3 of size 10 by 4 covers columns 5 to 14 and rows
            // 3 to 6, and its outline runs from 4,2 to 15,7.
            const Point b = view->origin + view->size - frame.origin;  // inclusive
            for (int x = a.x; x <= b.x; ++x) {
                // The two ends of a line leave out the outward direction, which is what later
                // makes a corner instead of a crossing.
                const uint8_t ends = uint8_t((x > a.x ? kLeft : 0) | (x < b.x ? kRight : 0));
                mark(x, a.y, ends);
                mark(x, b.y, ends);
            }
            for (int y = a.y; y <= b.y; ++y) {
                const uint8_t ends = uint8_t((y > a.y ? kUp : 0) | (y < b.y ? kDown : 0));
                mark(a.x, y, ends);
                mark(b.x, y, ends);
            }
        }
    }

    bool any() const {
        for (uint8_t ends : ends_)
            if (ends) return true;
        return false;
    }

    // Row y with its joints and lines: border cells take a joint where a
    // line leaves them inwards, inner cells the line drawn.
    void apply(DrawBuffer& line, int y, bool doubleBorder) const {
        for (int x = 0; x < width_; ++x) {
            const uint8_t ends = ends_[size_t(y * width_ + x)];
            if (ends == 0) continue;
            // Directions that run along the border are ignored, so a pane flush with the edge
            // changes the border just where one of its lines turns inwards.
            const bool left = x == 0, right = x == width_ - 1;
            const bool top = y == 0, bottom = y == height_ - 1;
            if ((left || right) && (top || bottom)) continue;  // corners stay
            if (left) {
                if (ends & kRight) line.putChar(x, doubleBorder ? 0xC7 : 0xC3);  // ╟ ├
            } else if (right) {
                if (ends & kLeft) line.putChar(x, doubleBorder ? 0xB6 : 0xB4);  // ╢ ┤
            } else if (top) {
                if (ends & kDown) line.putChar(x, doubleBorder ? 0xD1 : 0xC2);  // ╤ ┬
            } else if (bottom) {
                if (ends & kUp) line.putChar(x, doubleBorder ? 0xCF : 0xC1);  // ╧ ┴
            } else {
                line.putChar(x, InnerLine(ends));
            }
        }
    }

  private:
    static uint8_t InnerLine(uint8_t ends) {
        // Indexed by the LineEnds bits.
        static constexpr uint8_t kLines[16] = {
            0x20, 0xB3, 0xB3, 0xB3, 0xC4, 0xD9, 0xBF, 0xB4,
            0xC4, 0xC0, 0xDA, 0xC3, 0xC4, 0xC1, 0xC2, 0xC5,
        };
        // kDown | kRight is 10 and gives 0xDA, a top-left corner.
        return kLines[ends & 0x0F];
    }

    void mark(int x, int y, uint8_t ends) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // Merging the bits joins neighbours: two panes sharing a divider put kLeft | kDown and
        // kRight | kDown on its top cell, 6 | 10 = 14, which becomes the T at 0xC2.
        ends_[size_t(y * width_ + x)] |= ends;
    }

    int width_;
    int height_;
    std::vector<uint8_t> ends_;
};

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evMouseUp;
}

const Palette& Frame::getPalette() const {
    // Colours 1 to 5 as draw uses them: passive frame and title share entry 1, active frame and
    // title entry 2, and icons and dragging take entry 3.
    static const Palette palette{0x01, 0x01, 0x02, 0x02, 0x03};
    return palette;
}

void Frame::draw() {
    Window* window = windowOf(*this);
    const bool active = getState(sfActive);
    const bool dragging = getState(sfDragging);
    const uint8_t flags = window ? window->flags : 0;
    const Lines& lines = active && !dragging ? kDouble : kSingle;
    const uint8_t frameColor = dragging ? 5 : (active ? 3 : 1);
    const uint8_t titleColor = active ? 4 : 2;
    const uint8_t frameAttr = mapColor(frameColor);
    const uint8_t iconAttr = mapColor(5);
    const int w = size.x;
    if (w <= 0 || size.y <= 0) return;

    const PaneLines panes(*this);
    // lines is a reference to one of the two constants, so comparing addresses tells which.
    const bool doubleBorder = &lines == &kDouble;
    DrawBuffer line(w);
    line.moveChar(0, lines.horizontal, frameAttr, w);
    line.putChar(0, lines.topLeft);
    line.putChar(w - 1, lines.topRight);
    // Joints go in before the icons and the title, which overwrite them where they meet.
    panes.apply(line, 0, doubleBorder);
    int titleLeft = 1;
    int titleRight = w - 2;
    if (active && !dragging && (flags & wfClose) && w >= 8) {
        line.moveCStr(kCloseIconX, "[~\xFE~]", uint16_t(frameAttr | iconAttr << 8));
        titleLeft = kCloseIconX + kIconWidth + 1;
    }
    // At width 12 the icon starts at 7, clear of the close icon in cells 2 to 4.
    if (active && !dragging && (flags & wfZoom) && w >= 12) {
        Point min, max;
        window->sizeLimits(min, max);
        const char* icon = window->size == max ? "[~\x12~]" : "[~\x18~]";
        line.moveCStr(zoomIconX(w), icon, uint16_t(frameAttr | iconAttr << 8));
        titleRight = zoomIconX(w) - 1;
    }
    if (window && window->number > 0 && window->number < 100) {
        const std::string digits = std::to_string(window->number);
        // In a window 20 wide with both icons, titleLeft is 6 and titleRight 14; number 7 goes to
        // cell 13 and titleRight drops to 12.
        const int x = titleRight - int(digits.size());
        if (x > titleLeft) {
            line.moveStr(x, digits, frameAttr);
            titleRight = x - 1;
        }
    }
    if (window) {
        const int room = titleRight - titleLeft - 2;
        if (room > 0) {
            std::string title = window->getTitle(room);
            if (int(title.size()) > room) title.resize(size_t(room));
            if (!title.empty()) {
                const int width = int(title.size()) + 2;
                // The title is centred on the whole frame and then pushed between the limits. In
                // that 20-wide window room is 4, and a 4-letter title with its blanks is 6 wide,
                // so x goes from 7 to 6. The cut to room keeps the last step from passing
                // titleLeft.
                int x = (w - width) / 2;
                x = std::max(x, titleLeft);
                x = std::min(x, titleRight - width);
                line.moveStr(x, " " + title + " ", mapColor(titleColor));
            }
        }
    }
    writeLine(0, 0, w, 1, line);

    // The frame also blanks the interior, so that an empty window hides
    // what lies behind it.
    DrawBuffer middle(w);
    middle.moveChar(0, ' ', frameAttr, w);
    middle.putChar(0, lines.vertical);
    middle.putChar(w - 1, lines.vertical);
    if (!panes.any()) {
        if (size.y > 2) writeLine(0, 1, w, size.y - 2, middle);
    } else {
        for (int y = 1; y < size.y - 1; ++y) {
            // A fresh copy for each row keeps one row's joints out of the next.
            DrawBuffer row = middle;
            panes.apply(row, y, doubleBorder);
            writeLine(0, y, w, 1, row);
        }
    }

    if (size.y > 1) {
        DrawBuffer bottom(w);
        bottom.moveChar(0, lines.horizontal, frameAttr, w);
        bottom.putChar(0, lines.bottomLeft);
        bottom.putChar(w - 1, lines.bottomRight);
        panes.apply(bottom, size.y - 1, doubleBorder);
        if (active && !dragging && (flags & wfGrow) && w >= 2) {
            // These two cells are the ones handleEvent accepts for a resize.
            bottom.moveChar(w - 2, 0xC4, iconAttr, 1);
            bottom.moveChar(w - 1, 0xD9, iconAttr, 1);
        }
        writeLine(0, size.y - 1, w, 1, bottom);
    }
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    Window* window = windowOf(*this);
    if (!window || event.what != evMouseDown) return;
    const Point at = makeLocal(event.mouse.where);
    const uint8_t flags = window->flags;
    const bool active = getState(sfActive);
    auto clickedIcon = [&](int iconX) {
        // Acts on release over the icon, as a button does.
        Event tracking = event;
        bool inside = true;
        while (mouseEvent(tracking, evMouseMove)) {
            const Point p = makeLocal(tracking.mouse.where);
            inside = p.y == 0 && p.x >= iconX && p.x < iconX + kIconWidth;
        }
        // The release may lie elsewhere than the last move, so its own position decides.
        if (tracking.what == evMouseUp) {
            const Point p = makeLocal(tracking.mouse.where);
            inside = p.y == 0 && p.x >= iconX && p.x < iconX + kIconWidth;
        }
        return inside;
    };
    if (at.y == 0) {
        if (active && (flags & wfClose) && at.x >= kCloseIconX && at.x < kCloseIconX + kIconWidth) {
            clearEvent(event);
            if (clickedIcon(kCloseIconX)) putEvent(Event::command(evCommand, cmClose, window));
            return;
        }
        if (active && (flags & wfZoom) && at.x >= zoomIconX(size.x) &&
            at.x < zoomIconX(size.x) + kIconWidth) {
            clearEvent(event);
            if (clickedIcon(zoomIconX(size.x))) putEvent(Event::command(evCommand, cmZoom, window));
            return;
        }
        // Tested before the move, or the second press would start a drag on a movable window.
        if ((flags & wfZoom) && event.mouse.doubleClick) {
            clearEvent(event);
            putEvent(Event::command(evCommand, cmZoom, window));
            return;
        }
        if (flags & wfMove) {
            // dragWindow is given the press itself, so a copy is made before the event is cleared.
            Event press = event;
            clearEvent(event);
            window->dragWindow(press, dmDragMove);
        }
        return;
    }
    if ((flags & wfGrow) && at.y == size.y - 1 && at.x >= size.x - 2) {
        Event press = event;
        clearEvent(event);
        window->dragWindow(press, dmDragGrow);
    }
}

}  // namespace vx
