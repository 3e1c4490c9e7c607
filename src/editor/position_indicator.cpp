/*
 * Paints one row from a stored cell and changed flag: setValue stores them and asks for a redraw,
 * and draw turns the zero-based cell into one-based numbers. Line style and color follow the
 * owner's dragging state, so setState repaints when that flag is switched.
 */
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
}  // namespace

PositionIndicator::PositionIndicator(const Rect& bounds) : View(bounds) {
    growMode = gfGrowLoY | gfGrowHiY;
}

void PositionIndicator::setValue(TextCell cell, bool isChanged) {
    if (cell == shownCell && isChanged == changed) return;
    shownCell = cell;
    changed = isChanged;
    drawView();
}

void PositionIndicator::draw() {
    const bool dragging = owner() != nullptr && owner()->getState(sfDragging);
    const uint8_t color = mapColor(dragging ? 2 : 1);
    DrawBuffer line;
    line.moveChar(0, dragging ? kSingleLine : kDoubleLine, color, size.x);
    if (changed) line.putChar(0, kChangedMark);
    const std::string lineText = std::to_string(shownCell.y + 1);
    const std::string text = " " + lineText + ":" + std::to_string(shownCell.x + 1) + " ";
    // A long line number moves right, never over the mark or off the left
    // edge; what does not fit is cut at the right.
    const int start = std::max(1, kColonCell - 1 - int(lineText.size()));
    // A view narrower than `start` gives 0 here; a negative count cast to size_t would let the
    // whole text through.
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
