/*
 * Fills its rectangle row by row with one character and lets its right and bottom edges follow the
 * owner's size.
 */
#include "toolkit/background.h"

namespace vx {

Background::Background(const Rect& bounds, uint8_t pattern) : View(bounds), pattern(pattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void Background::draw() {
    for (int y = 0; y < size.y; ++y) writeChar(0, y, pattern, 1, size.x);
}

const Palette& Background::getPalette() const {
    static const Palette palette{0x01};
    return palette;
}

}  // namespace vx
