// Hot keys of captions: the character between the first pair of '~' marks.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/event.h"

namespace vx {

// The hot key of a caption, upper-cased (CP437); 0 when it has none.
uint8_t HotKeyOf(std::string_view caption);

// The Alt key code that types `hotKey` (letters and digits); 0 for others.
uint16_t AltCodeOf(uint8_t hotKey);

// True for Alt+hot key, and, when `plainToo`, for the character itself in
// either letter case (controls take plain letters in the post-process phase,
// once the focused view has left the key).
bool MatchesHotKey(const Event& event, uint8_t hotKey, bool plainToo);

}  // namespace vx
