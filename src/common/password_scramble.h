// The menu password's stored form: each code shifted by the entries of a
// small table taken in turn. The table is a setting, since every stored
// password depends on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::size_t kPasswordMax = 20;

using ScrambleTable = std::array<uint8_t, 8>;

// Every entry lies in 1..9, so that a typed code (32-255) never scrambles to
// CR, LF or 0x1A and the .CFG line that stores the password needs no escape.
inline constexpr ScrambleTable kDefaultScrambleTable{7, 3, 9, 1, 8, 2, 6, 4};

enum class ScrambleDirection { Scramble, Unscramble };

// Code + entry (less 255 past 255), or code - entry (plus 255 below 0), the
// entries taken in turn. Code 255 comes back as 0; typed text never holds it.
std::string ScramblePassword(std::string_view text, ScrambleDirection direction,
                             const ScrambleTable& table = kDefaultScrambleTable);

}  // namespace vx
