/*
 * Pairs a save with one restore: the flag is set only when a console took the picture, so a
 * repeated restore does nothing.
 */
#include "shell/screen_image.h"

#include "platform/console.h"

namespace vx {

void SaveScreen(ScreenImage& image) {
    image.holdsScreen = false;
    if (Console* console = ActiveConsole()) {
        console->saveUserScreen();
        image.holdsScreen = true;
    }
}

void RestoreScreen(ScreenImage& image) {
    if (!image.holdsScreen) return;
    image.holdsScreen = false;
    if (Console* console = ActiveConsole()) console->restoreUserScreen();
}

}  // namespace vx
