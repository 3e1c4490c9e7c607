// Broadcasts the controls exchange among themselves inside a dialog.
#pragma once

#include <cstdint>

namespace vx {

// Return in a dialog: the button that is the default one presses itself.
// (cmDefault, 14, is the command word; it travels as a broadcast.)
inline constexpr uint16_t cmRecordHistory = 60;   // a dialog closed with its data kept
inline constexpr uint16_t cmGrabDefault = 61;     // info: the button becoming the default one
inline constexpr uint16_t cmReleaseDefault = 62;  // info: the button giving it back

}  // namespace vx
