// The three layouts of a help window, cycled by Insert: normal (menu bar and
// status line shown), full screen with its frame (both hidden, the desktop
// takes the whole screen), text only (the topic over the whole screen, the
// frame covered). The desktop's figures come from the screen's size.
#pragma once

namespace vx {

class HypertextWindow;

// On: the menu bar and status line hidden and the desktop over the whole
// screen. Off: both shown and the desktop between them.
void SetFullScreenDesktop(bool on);
// The desktop takes the whole screen's height now.
bool DesktopIsFullScreen();

// Normal -> full screen -> text only -> normal.
void ToggleHelpLayout(HypertextWindow& window);

}  // namespace vx
