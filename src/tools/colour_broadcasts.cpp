/*
 * Sends a number to the sender's siblings through its owner; a view without an owner sends
 * nothing.
 */
#include "tools/colour_broadcasts.h"

#include "toolkit/group.h"

namespace vx {

void BroadcastColour(View& from, uint16_t command, int value) {
    if (!from.owner()) return;
    Event event = Event::command(evBroadcast, command);
    event.message.infoInt = value;
    from.owner()->handleEvent(event);
}

}  // namespace vx
