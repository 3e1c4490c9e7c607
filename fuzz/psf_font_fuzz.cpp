// Console fonts come from the system at build time, but any bytes must read
// as a font or an error: glyphs and table entries stay inside what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/psf_font.h"
#include "platform/rom_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vx::PsfRead read =
        vx::ReadPsfFont(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.font) return 0;
    const vx::PsfFont& font = *read.font;
    const size_t glyphSize = size_t(font.RowBytes()) * size_t(font.height);
    if (font.bitmaps.size() != glyphSize * size_t(font.glyphCount)) std::abort();
    for (const auto& [codePoint, glyph] : font.unicode) {
        if (glyph < 0 || glyph >= font.glyphCount) std::abort();
        if (font.Glyph(glyph).size() != glyphSize) std::abort();
        (void)codePoint;
    }
    (void)vx::MakeRomGlyphs(font);
    return 0;
}
