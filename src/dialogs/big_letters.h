// Block letters for a banner in a text: each character drawn from its ROM
// shape with the code page 437 block characters, eight columns a character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rom_font.h"

namespace vx {

// Large: one text row a pixel row (8 rows). Medium: one text row for two
// pixel rows, with half blocks (4 rows, 7 columns a character).
enum class BigLetterSize : uint8_t { Large = 0, Medium = 1 };

inline constexpr int kBigLetterRows = 8;
inline constexpr int kBigLetterRowBytes = 81;
inline constexpr size_t kBigLetterAreaSize = size_t(kBigLetterRows * kBigLetterRowBytes);
inline constexpr int kBigLetterMaxText = 10;

// Draws the first ten characters of `text` (CP437) into `area`, 8 rows of
// 81 bytes filled with blanks by the caller; character k takes the cell at
// column 8k. Accented letters are their base letter with the accent drawn
// in the cell's top row (the cedilla in its last); any other code from 128
// up has no shape and leaves its cell blank. An area of another size is
// left alone.
void DrawBigLetters(std::string& area, std::string_view text, BigLetterSize size,
                    const RomGlyphs& glyphs);

}  // namespace vx
