// The broadcasts inside the field-colour dialog, each carrying a number in
// infoInt: the views that choose colours, the sample and the dialog keep one
// another in step through them.
#pragma once

#include <cstdint>

namespace vx {

class View;

inline constexpr uint16_t cmColourForeground = 71;  // a foreground colour chosen (0-15)
inline constexpr uint16_t cmColourBackground = 72;  // a background colour chosen (0-7)
inline constexpr uint16_t cmColourValue = 73;       // the attribute byte now edited
inline constexpr uint16_t cmColourElement = 75;     // the palette entry of the element now edited

// Broadcasts `command` with `value` to the owner of `from` (and so to every
// view beside it).
void BroadcastColour(View& from, uint16_t command, int value);

}  // namespace vx
