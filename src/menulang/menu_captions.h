// How an item's text in a menu file becomes its caption and right-hand text:
// "&Fichier^F3" shows ~F~ichier with F3 right-aligned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/global_tables.h"

namespace vx {

// Room for a caption or right-hand text in a menu record.
inline constexpr std::size_t kMenuTextMax = 31;

// '&x' becomes '~x~'; everything from the first '^' on is dropped. An '&' at
// the very end has no letter to mark and stays a plain '&'.
std::string ConvertCaption(std::string_view text);

// What follows the first '^' (empty without one); '^#n' gives the single
// character of decimal code n (empty when n is no number in 0..255).
std::string RightText(std::string_view text);

// The right-hand text of a menu-file item: global string d for "^Gd",
// parameter value d for "^Pd" (as they are now; empty when d is not 1..9),
// otherwise RightText.
std::string ItemRightText(std::string_view rawCaption, const SlotTables& slots);

}  // namespace vx
