// How the viewer shows a character of a UTF-8 text in CP437 cells: its own
// code, else its nearest form (œ as "oe", € as "EUR"), else '?'. A code
// point that CP437 has only as a control code's glyph counts as lacking.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vx {

struct ShownCharacter {
    std::array<char, 4> cells{};
    uint8_t size = 0;
    std::string_view view() const { return {cells.data(), size}; }
};

ShownCharacter ShowCharacter(char32_t codePoint);

}  // namespace vx
