// Shapes for the big-letter tests, independent of any system font: an A,
// a B that fills its eight columns, an e with the corner pixels of its top
// row over a full square, an a full, a c blank.
#pragma once

#include "platform/rom_font.h"

namespace vx::testing {

inline const RomGlyphs& TestGlyphs() {
    static const RomGlyphs glyphs = [] {
        RomGlyphs g{};
        g['A'] = {0x30, 0x48, 0x84, 0xFC, 0x84, 0x84, 0x84, 0x00};
        g['B'] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        g['e'] = {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        g['a'] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return g;
    }();
    return glyphs;
}

}  // namespace vx::testing
