/*
 * Fills a table of 8 x 8 shapes by looking up codes 0 to 127 in a console font, with a second
 * chance for the two pointer codes, and lists the codes that found none.
 */
#include "platform/rom_font.h"

#include <algorithm>
#include <utility>

#include "platform/cp437.h"

namespace vx {
namespace {

// Fonts that lack the PC's pointers show them under the solid triangles.
constexpr std::pair<uint8_t, char32_t> kAlternates[] = {{0x10, U'\u25B6'}, {0x11, U'\u25C0'}};

std::optional<int> GlyphOf(const PsfFont& font, uint8_t code) {
    if (const std::optional<int> index = font.GlyphFor(Cp437Glyph(code))) return index;
    for (const auto& [alternateCode, alternate] : kAlternates)
        if (alternateCode == code) return font.GlyphFor(alternate);
    return std::nullopt;
}

}  // namespace

RomGlyphsMade MakeRomGlyphs(const PsfFont& font) {
    RomGlyphsMade made;
    // Another size returns no glyphs and an empty `missing`, so callers must test `glyphs` first.
    if (font.width != 8 || font.height != 8) return made;
    RomGlyphs glyphs{};
    for (int code = 0; code < int(glyphs.size()); ++code) {
        const std::optional<int> index = GlyphOf(font, uint8_t(code));
        const std::span<const uint8_t> rows =
            index ? font.Glyph(*index) : std::span<const uint8_t>();
        // Catches both a code without a glyph and a glyph that is not eight bytes long; its rows
        // stay zero from the initialisation above.
        if (rows.size() != glyphs[size_t(code)].size()) {
            made.missing.push_back(uint8_t(code));
            continue;
        }
        std::copy(rows.begin(), rows.end(), glyphs[size_t(code)].begin());
    }
    made.glyphs = glyphs;
    return made;
}

}  // namespace vx
