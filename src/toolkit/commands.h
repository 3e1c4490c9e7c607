// The toolkit's standard command numbers. Commands are 16-bit; the shell's
// own start above these.
#pragma once

#include <cstdint>

namespace vx {

inline constexpr uint16_t cmValid = 0;
inline constexpr uint16_t cmQuit = 1;
inline constexpr uint16_t cmError = 2;
inline constexpr uint16_t cmMenu = 3;
inline constexpr uint16_t cmClose = 4;
inline constexpr uint16_t cmZoom = 5;
inline constexpr uint16_t cmResize = 6;
inline constexpr uint16_t cmNext = 7;
inline constexpr uint16_t cmPrev = 8;
inline constexpr uint16_t cmHelp = 9;

// Dialog answers: any of these ends a dialog's modal run.
inline constexpr uint16_t cmOK = 10;
inline constexpr uint16_t cmCancel = 11;
inline constexpr uint16_t cmYes = 12;
inline constexpr uint16_t cmNo = 13;
inline constexpr uint16_t cmDefault = 14;

inline constexpr uint16_t cmCut = 20;
inline constexpr uint16_t cmCopy = 21;
inline constexpr uint16_t cmPaste = 22;
inline constexpr uint16_t cmUndo = 23;
inline constexpr uint16_t cmClear = 24;
inline constexpr uint16_t cmTile = 25;
inline constexpr uint16_t cmCascade = 26;

// Broadcasts.
inline constexpr uint16_t cmReceivedFocus = 50;  // info: the view that got the focus
inline constexpr uint16_t cmReleasedFocus = 51;  // info: the view that lost it
inline constexpr uint16_t cmCommandSetChanged = 52;
inline constexpr uint16_t cmScrollBarChanged = 53;  // info: the scroll bar
inline constexpr uint16_t cmScrollBarClicked = 54;
inline constexpr uint16_t cmSelectWindowNum = 55;   // infoInt: the window number
inline constexpr uint16_t cmListItemSelected = 56;  // info: the list viewer

// Help contexts the toolkit itself uses.
inline constexpr uint16_t hcNoContext = 0;
inline constexpr uint16_t hcDragging = 1;  // a window is being moved or resized

}  // namespace vx
