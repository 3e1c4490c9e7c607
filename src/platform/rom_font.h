// The PC's 8 x 8 character shapes of codes 0-127, as its ROM held them: each
// code page 437 code finds its glyph in a console font through the font's
// Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/psf_font.h"

namespace vx {

// Eight pixel rows, top first; bit 7 is the leftmost pixel.
using RomGlyph = std::array<uint8_t, 8>;
using RomGlyphs = std::array<RomGlyph, 128>;

struct RomGlyphsMade {
    std::optional<RomGlyphs> glyphs;  // unset when the font is not 8 x 8
    std::vector<uint8_t> missing;     // codes the font shows nowhere: left blank
};

RomGlyphsMade MakeRomGlyphs(const PsfFont& font);

}  // namespace vx
