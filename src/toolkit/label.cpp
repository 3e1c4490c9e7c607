/*
 * Hands clicks and hot keys on to link, which may be null, and mirrors that control's focus in
 * light_. handleEvent works from the owner's phase and from focus broadcasts, and draw picks its
 * colours by light_.
 */
#include "toolkit/label.h"

#include "toolkit/group.h"
#include "toolkit/hot_key.h"

namespace vx {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text(std::move(text)), link(link) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

const Palette& Label::getPalette() const {
    static const Palette palette{7, 8, 9, 9};
    return palette;
}

void Label::draw() {
    // The low byte is the palette entry of the plain text and the high byte that of the shortcut:
    // 0x0402 means entry 2 with entry 4.
    const uint16_t colors = light_ ? getColor(0x0402) : getColor(0x0301);
    DrawBuffer line(size.x);
    line.moveChar(0, ' ', uint8_t(colors & 0xFF), size.x);
    line.moveCStr(1, text, colors);
    writeLine(0, 0, size.x, 1, line);
    for (int y = 1; y < size.y; ++y) writeLine(0, y, size.x, 1, DrawBuffer(size.x));
}

void Label::focusLink() {
    if (link && (link->options & ofSelectable) && link->getState(sfVisible) &&
        !link->getState(sfDisabled))
        link->focus();
}

void Label::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            focusLink();
            clearEvent(event);
            break;
        case evKeyDown:
            if (MatchesHotKey(event, HotKeyOf(text),
                              owner() && owner()->phase == Phase::PostProcess)) {
                focusLink();
                clearEvent(event);
            }
            break;
        case evBroadcast:
            if ((event.message.command == cmReceivedFocus ||
                 event.message.command == cmReleasedFocus) &&
                link) {
                // The state is read from link, not from the message, so focus moving between other
                // controls causes no redraw. The broadcast stays uncleared for other labels.
                const bool lit = link->getState(sfFocused);
                if (lit != light_) {
                    light_ = lit;
                    drawView();
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace vx
