#include "editor/position_indicator.h"

#include <algorithm>
#include <string>

#include "toolkit/group.h"

namespace vx {

namespace {
constexpr uint8_t kDoubleLine = 205;  // ═
constexpr uint8_t kSingleLine = 196;  // ─
constexpr uint8_t kChangedMark = 15;  // ☼
constexpr int kColonCell = 7;
constexpr int kBaseWidth = 14;

// The line number keeps the colon in its cell until it needs the room; a long
// number moves right, never over the mark or off the left edge.
int TextStart(const std::string& lineText) {
    return std::max(1, kColonCell - 1 - int(lineText.size()));
}

std::string ShownText(TextCell cell) {
    return " " + std::to_string(cell.y + 1) + ":" + std::to_string(cell.x + 1) + " ";
}
}  // namespace

PositionIndicator::PositionIndicator(const Rect& bounds) : View(bounds) {
    growMode = gfGrowLoY | gfGrowHiY;
}

void PositionIndicator::setValue(TextCell cell, bool isChanged) {
    if (cell == shownCell && isChanged == changed) return;
    shownCell = cell;
    changed = isChanged;
    // A long position widens the read-out over the scroll bar beside it, up to
    // the corner of the frame, rather than losing digits.
    const std::string lineText = std::to_string(cell.y + 1);
    int width = std::max(kBaseWidth, TextStart(lineText) + int(ShownText(cell).size()));
    if (owner() != nullptr)
        width = std::min(width, std::max(kBaseWidth, owner()->size.x - 1 - origin.x));
    growTo(width, size.y);
    drawView();
}

void PositionIndicator::draw() {
    const bool dragging = owner() != nullptr && owner()->getState(sfDragging);
    const uint8_t color = mapColor(dragging ? 2 : 1);
    DrawBuffer line;
    line.moveChar(0, dragging ? kSingleLine : kDoubleLine, color, size.x);
    if (changed) line.putChar(0, kChangedMark);
    const std::string text = ShownText(shownCell);
    // Only a frame too narrow for the whole read-out cuts it at the right.
    const int start = TextStart(std::to_string(shownCell.y + 1));
    line.moveStr(start, text.substr(0, size_t(std::max(0, size.x - start))), color);
    writeLine(0, 0, size.x, 1, line);
}

const Palette& PositionIndicator::getPalette() const {
    static const Palette palette{2, 3};
    return palette;
}

void PositionIndicator::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    if (mask == sfDragging) drawView();
}

}  // namespace vx
