/*
 * Paints a text in the attribute byte it was pointed at, and edits that byte in place when a
 * colour broadcast arrives. Until pointAt() has supplied a byte, colour broadcasts are ignored.
 * pointAt() announces the byte's value so that the colour controls start from it; a later colour
 * change is not announced back.
 */
#include "tools/colour_sample.h"

#include <algorithm>

#include "tools/colour_broadcasts.h"

namespace vx {

ColourSample::ColourSample(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

void ColourSample::pointAt(uint8_t& byte) {
    byte_ = &byte;
    BroadcastColour(*this, cmColourValue, byte);
    drawView();
}

void ColourSample::setText(std::string text) {
    text_ = std::move(text);
    drawView();
}

void ColourSample::draw() {
    const uint8_t value = byte_ ? *byte_ : 0;
    const uint8_t attr = value == 0 ? kErrorAttribute : value;
    DrawBuffer line(std::max(size.x, 1));
    line.moveChar(0, ' ', attr, size.x);
    // An empty text would make the step 0 and the loop endless.
    if (!text_.empty())
        for (int x = 0; x < size.x; x += int(text_.size())) line.moveStr(x, text_, attr);
    writeLine(0, 0, size.x, size.y, line);
}

void ColourSample::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what != evBroadcast || !byte_) return;
    const auto colour = uint8_t(event.message.infoInt & 0x0F);
    switch (event.message.command) {
        case cmColourForeground:
            *byte_ = uint8_t((*byte_ & 0xF0) | colour);
            drawView();
            break;
        // Only the high four bits change: 0x1E with background 4 becomes 0x4E.
        case cmColourBackground:
            *byte_ = uint8_t((*byte_ & 0x0F) | colour << 4);
            drawView();
            break;
        default:
            break;
    }
}

}  // namespace vx
