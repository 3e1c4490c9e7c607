// Console fonts in the PC Screen Font formats (PSF1 and PSF2) with their
// Unicode tables: the system's stand-in for the PC's ROM character shapes.
// The bytes come from outside: any input gives a font or an error, never a
// read past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct PsfFont {
    int width = 0;   // pixels
    int height = 0;  // pixel rows
    int glyphCount = 0;
    // Glyph after glyph, each `height` rows of `RowBytes()` bytes, the
    // leftmost pixel in bit 7 of a row's first byte.
    std::vector<uint8_t> bitmaps;
    // Each single code point the font's table gives, with its glyph;
    // sequences (a letter and its combining marks) are left out.
    std::vector<std::pair<char32_t, int>> unicode;

    int RowBytes() const { return (width + 7) / 8; }
    std::span<const uint8_t> Glyph(int index) const;
    // The first glyph the table gives for `codePoint`.
    std::optional<int> GlyphFor(char32_t codePoint) const;
};

enum class PsfError {
    None,
    NotPsf,          // neither magic number
    BadHeader,       // sizes that make no font (zero, absurd, a header too short)
    Truncated,       // the glyphs run past the end of the bytes
    NoUnicodeTable,  // the font says nothing about which character a glyph shows
};

struct PsfRead {
    std::optional<PsfFont> font;
    PsfError error = PsfError::None;
};

PsfRead ReadPsfFont(std::string_view bytes);

// English, for the build's own messages.
std::string PsfErrorText(PsfError error);

}  // namespace vx
