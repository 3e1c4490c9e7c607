// The nine global strings and nine default parameters that menu texts and
// command lines refer to as %G1..%G9 and %P1..%P9. The shell configuration
// loads and saves them; the verbs and the parameter dialog store into them.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace vx {

inline constexpr int kSlotCount = 9;  // slots are numbered 1..9
inline constexpr std::size_t kGlobalStringMax = 255;
inline constexpr std::size_t kParamTextMax = 79;  // label and value

// A slot holding this text has no value: it expands to nothing.
inline constexpr char kNoSlotValue[] = "?";

struct ParamEntry {
    std::string label;
    std::string value = kNoSlotValue;
};

// Slot n lives at index n - 1.
using GlobalStringTable = std::array<std::string, kSlotCount>;
using ParamEntryTable = std::array<ParamEntry, kSlotCount>;

extern GlobalStringTable GlobalStrings;
extern ParamEntryTable ParamTable;

// Index of the slot a digit '1'..'9' names, or -1 for any other character.
constexpr int SlotIndex(char digit) {
    return digit >= '1' && digit <= '9' ? digit - '1' : -1;
}

// Back to the defaults of a first run: every global string and value "?",
// every label empty.
void ResetSlotTables();

}  // namespace vx
