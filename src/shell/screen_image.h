// The user's own screen, put aside while the shell runs and shown again at
// the end. The terminal driver keeps the picture itself (the alternate
// screen); the image records only that it did.
#pragma once

namespace vx {

struct ScreenImage {
    bool holdsScreen = false;
};

// Puts the user's screen aside; without a console the image stays empty.
void SaveScreen(ScreenImage& image);

// Shows the saved screen again and empties the image; an empty image is ignored.
void RestoreScreen(ScreenImage& image);

}  // namespace vx
