/*
 * Lets Program handle each event first, then answers the tile and cascade commands by laying out
 * windows over the desktop's full extent.
 */
#include "toolkit/application.h"

#include "toolkit/desktop.h"

namespace vx {

void Application::handleEvent(Event& event) {
    Program::handleEvent(event);
    // An event that Program has cleared is no longer evCommand and stops here.
    if (event.what != evCommand || !desktop()) return;
    switch (event.message.command) {
        case cmTile:
            desktop()->tile(desktop()->getExtent());
            clearEvent(event);
            break;
        case cmCascade:
            desktop()->cascade(desktop()->getExtent());
            clearEvent(event);
            break;
        default:
            break;
    }
}

}  // namespace vx
