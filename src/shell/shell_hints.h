// What the status line says after its items: a hint for the focused help
// context. Built-in commands (contexts 1000-1033) have catalogue texts;
// user items have the string table's text for their identifier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menulang/menu_definitions.h"
#include "menulang/string_table.h"

namespace vx {

inline constexpr uint16_t kFirstHintContext = 1000;
inline constexpr int kHintCount = 34;
inline constexpr int kHintWidth = 60;

// Messages 182-215, each blank-filled to 60 characters.
std::vector<std::string> BuildHintTexts();

// The hint of help context `context`; empty when there is none.
std::string HintFor(uint16_t context, const std::vector<std::string>& hints,
                    const CommandTable& commands, const StringTable& strings);

}  // namespace vx
