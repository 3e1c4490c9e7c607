/*
 * Builds the full set by setting every bit of an empty one.
 */
#include "toolkit/command_set.h"

namespace vx {

CommandSet CommandSet::all() {
    CommandSet set;
    set.bits_.set();
    return set;
}

}  // namespace vx
