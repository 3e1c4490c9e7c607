/*
 * Paints the desktop row by row: the pattern first, then the picture's text over it where the
 * picture has a row. Each draw expands a copy of the row, so the stored picture keeps its macros.
 */
#include "tools/screen_background.h"

#include <algorithm>

namespace vx {

ScreenBackground::ScreenBackground(const Rect& bounds, uint8_t pattern, ScreenPicture picture,
                                   ScreenPictureHost& host)
    : Background(bounds, pattern), picture_(std::move(picture)), host_(host) {}

void ScreenBackground::draw() {
    DrawBuffer line(std::max(size.x, 1));
    for (int y = 0; y < size.y; ++y) {
        line.moveChar(0, pattern, mapColor(1), size.x);
        if (y < kPictureRows) {
            // The mark is taken before the macros are expanded, so a '#' that a macro puts in
            // front is shown as text.
            PictureRow row = TakeColourMark(picture_.rows[std::size_t(y)]);
            host_.ExpandPictureRow(row.text);
            // Index 0 maps to the error attribute, as an index past the palette does.
            const auto colours = uint16_t(mapColor(1) | mapColor(row.highlightIndex) << 8);
            line.moveCStr(0, row.text, colours);
        }
        writeLine(0, y, size.x, 1, line);
    }
}

const Palette& ScreenBackground::getPalette() const {
    // A highlight digit indexes this list: the default 4 gives 25, and "#9" gives 8.
    static const Palette palette{1, 2, 4, 25, 26, 40, 44, 54, 8};
    return palette;
}

}  // namespace vx
