// How a tree of views reaches the screen: the whole tree is drawn back to
// front into one ScreenBuffer whenever some view asked for it, and the
// console's driver sends only the cells that changed.
#pragma once

#include "platform/screen_buffer.h"
#include "toolkit/view.h"

namespace vx {

// Draws `root` at its origin (taken as screen coordinates) and places the
// cursor of the focused view.
void DrawTree(View& root, ScreenBuffer& screen);
// Within a group's draw(): draws one of its views, clipped to the group.
void DrawChild(View& child);

void RequestRedraw();
// True when a redraw was asked for since the last call.
bool TakeRedrawRequest();

}  // namespace vx
