// The two slot tables that menu texts and command lines read as %G<d> and
// %P<d>, kept in the shell configuration and written by dialogs and verbs.
// Slots are numbered 1 to 9; the text "?" means the slot holds no value.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace vx {

inline constexpr int kSlotCount = 9;
// Labels are display texts, with the 255-character cut of CutToShort.
// Values and global strings may be paths or command text: they are never
// cut, only bounded where a file could hold anything, by the longest
// argument a program can take (Linux's MAX_ARG_STRLEN): a longer one could
// not be run anyway.
inline constexpr std::size_t kSlotValueMax = 128 * 1024;
inline constexpr char kNoValue[] = "?";

struct ParamEntry {
    std::string label;  // a display text: at most 255 characters
    std::string value = kNoValue;
};

struct GlobalStringTable {
    std::array<std::string, kSlotCount> slots{kNoValue, kNoValue, kNoValue, kNoValue, kNoValue,
                                              kNoValue, kNoValue, kNoValue, kNoValue};
    // digit in 1..9
    std::string& operator[](int digit) { return slots[size_t(digit - 1)]; }
    const std::string& operator[](int digit) const { return slots[size_t(digit - 1)]; }
};

struct ParamTable {
    std::array<ParamEntry, kSlotCount> entries;
    ParamEntry& operator[](int digit) { return entries[size_t(digit - 1)]; }
    const ParamEntry& operator[](int digit) const { return entries[size_t(digit - 1)]; }
};

// The two tables as one reader sees them; a null table reads as no value.
struct SlotTables {
    const GlobalStringTable* globals = nullptr;
    const ParamTable* params = nullptr;
};

// True for the digits that name a slot.
constexpr bool IsSlotDigit(char c) {
    return c >= '1' && c <= '9';
}

}  // namespace vx
