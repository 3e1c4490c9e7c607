/*
 * Reads a slot from the first two characters of an option and ignores the rest, so "G3=x" gives
 * global slot 3.
 */
#include "cmddialogs/verb_slots.h"

#include "common/global_tables.h"

namespace vx {

std::optional<SlotRef> ReadSlotOption(std::string_view option) {
    if (option.size() < 2 || !IsSlotDigit(option[1])) return std::nullopt;
    if (option[0] == 'G') return SlotRef{SlotKind::Global, option[1] - '0'};
    if (option[0] == 'P') return SlotRef{SlotKind::Parameter, option[1] - '0'};
    return std::nullopt;
}

}  // namespace vx
