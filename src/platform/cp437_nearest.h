// Nearest code page 437 forms of characters the code page lacks, for text
// that is only shown (captions, hints, titles, help topics, the viewer):
// À -> A, œ -> oe, ’ -> ', “ ” -> ", – — -> -, … -> ..., € -> EUR. Text that
// is run or names a file never goes through here: it is refused instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace vx {

enum class ShownForm {
    Nearest,       // the nearest form, of any length; '?' when there is none
    OneCharacter,  // always one character, where columns matter (.SCR pictures):
                   // a form of one character, else '?'
};

// The nearest form of a code point that CP437 lacks (as Utf8ToCp437 counts
// lacking), or "" when there is none.
std::string_view NearestCp437Form(char32_t codePoint);

// The cells one character shows as: its own CP437 code, else its nearest
// form in `form`'s way (at most kMaxShownCells long). A code point that
// CP437 has only as a control code's glyph counts as lacking.
inline constexpr std::size_t kMaxShownCells = 4;
struct ShownCharacter {
    std::array<char, kMaxShownCells> cells{};
    uint8_t size = 0;
    std::string_view view() const { return {cells.data(), size}; }
};
ShownCharacter ShowCp437Character(char32_t codePoint, ShownForm form = ShownForm::Nearest);

// UTF-8 as CP437 for showing: each lacking character becomes its nearest
// form. `lossless` and `firstLacking` tell what was replaced.
Cp437Conversion Utf8ToCp437Shown(std::string_view utf8, ShownForm form = ShownForm::Nearest);

}  // namespace vx
