/*
 * Switches ranges of commands on or off in the bit set, one bit per command number.
 */
#include "toolkit/command_set.h"

namespace vx {

void CommandSet::enableRange(uint16_t first, uint16_t last) {
    // The counter is wider than the bounds: with last at 65535, a 16-bit one would wrap to 0 and
    // never end the loop.
    for (uint32_t c = first; c <= last; ++c) bits_.set(c);
}

void CommandSet::disableRange(uint16_t first, uint16_t last) {
    for (uint32_t c = first; c <= last; ++c) bits_.reset(c);
}

CommandSet CommandSet::all() {
    CommandSet set;
    set.bits_.set();
    return set;
}

}  // namespace vx
