/*
 * Draws a grid of colours and turns keys and mouse presses into a selection, which choose()
 * stores, redraws and broadcasts. In the other direction, cmColourValue sets the selection without
 * a broadcast, so an announced value is not echoed. stepped() and colourAt() only work out a
 * colour, with -1 for none, and handleEvent() decides what follows.
 */
#include "tools/colour_swatches.h"

#include <algorithm>

#include "platform/keys.h"
#include "tools/colour_broadcasts.h"

namespace vx {
namespace {

constexpr int kCellWidth = 3;
constexpr int kCellsPerRow = 4;
constexpr uint8_t kGridAttribute = 0x70;
constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kSelectedMark = 0x08;

// The editor's cursor letters count as arrows.
uint16_t AsArrow(uint16_t keyCode) {
    switch (keyCode) {
        case kb::CtrlLetter('S'):
            return kb::Left;
        case kb::CtrlLetter('D'):
            return kb::Right;
        case kb::CtrlLetter('E'):
            return kb::Up;
        case kb::CtrlLetter('X'):
            return kb::Down;
        default:
            return keyCode;
    }
}

}  // namespace

ColourSwatches::ColourSwatches(const Rect& bounds, SwatchLayer layer)
    : View(bounds), layer_(layer) {
    options |= ofSelectable | ofFirstClick;
}

void ColourSwatches::draw() {
    DrawBuffer line(std::max(size.x, 1));
    for (int y = 0; y < size.y; ++y) {
        line.moveChar(0, ' ', kGridAttribute, size.x);
        for (int c = 0; c < kCellsPerRow; ++c) {
            const int colour = y * kCellsPerRow + c;
            if (colour > maxColour()) break;
            line.moveChar(c * kCellWidth, kFullBlock, uint8_t(colour), kCellWidth);
            // Black on black would hide the mark, so cell 0 takes the grid's attribute for it.
            if (colour == selection)
                line.moveChar(c * kCellWidth + 1, kSelectedMark,
                              colour == 0 ? kGridAttribute : uint8_t(colour), 1);
        }
        writeLine(0, y, size.x, 1, line);
    }
}

int ColourSwatches::stepped(uint16_t keyCode) const {
    const int max = maxColour();
    // The selection can lie past the last cell: attribute 0xF0 gives the background grid 15, which
    // steps as 7.
    const int at = std::clamp(selection, 0, max);
    switch (keyCode) {
        case kb::Left:
            return at == 0 ? max : at - 1;
        case kb::Right:
            return at == max ? 0 : at + 1;
        case kb::Up:
            // Off the top row: the bottom of the column to the left.
            if (at >= kCellsPerRow) return at - kCellsPerRow;
            // With 16 colours, 1 goes to 15 + 1 - 4 = 12, the foot of column 0; 0 has no column to
            // its left and goes to the last colour.
            return at == 0 ? max : max + at - kCellsPerRow;
        case kb::Down:
            // From max - 3 on, the colour is in the bottom row and goes to the top of the next
            // column: with 16 colours, 12 goes to 12 - 15 + 4 = 1, and 15 wraps to 0.
            if (at < max - 3) return at + kCellsPerRow;
            return at == max ? 0 : at - max + kCellsPerRow;
        default:
            return -1;
    }
}

int ColourSwatches::colourAt(Point local) const {
    if (local.x < 0 || local.y < 0 || local.x >= kCellsPerRow * kCellWidth || local.y >= size.y)
        return -1;
    // Column 7 of row 2 gives 7 / 3 + 2 * 4 = colour 10.
    const int colour = local.x / kCellWidth + local.y * kCellsPerRow;
    return colour <= maxColour() ? colour : -1;
}

void ColourSwatches::choose(int colour) {
    selection = colour;
    drawView();
    BroadcastColour(
        *this, layer_ == SwatchLayer::Foreground ? cmColourForeground : cmColourBackground, colour);
}

void ColourSwatches::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            // Kept unclamped, so that leaving the grid restores even a background above 7.
            const int atPress = selection;
            Event tracking = event;
            // The press counts before any movement, and each pass broadcasts, so the sample
            // follows the drag.
            do {
                const int colour = colourAt(makeLocal(tracking.mouse.where));
                choose(colour >= 0 ? colour : atPress);
            } while (mouseEvent(tracking, evMouseMove | evMouseAuto));
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const int colour = stepped(AsArrow(event.keyDown.keyCode));
            // A key that is no arrow stays uncleared, for others to handle.
            if (colour < 0) break;
            choose(colour);
            clearEvent(event);
            break;
        }
        case evBroadcast:
            if (event.message.command == cmColourValue) {
                const int value = event.message.infoInt;
                // A background above 7 matches no cell, so draw() then marks none.
                selection = layer_ == SwatchLayer::Foreground ? value & 0x0F : (value >> 4) & 0x0F;
                drawView();
            }
            break;
        default:
            break;
    }
}

}  // namespace vx
