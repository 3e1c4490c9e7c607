/*
 * Turns clicks, keys and broadcasts into one command and draws the button according to its state.
 * handleEvent decides whether a trigger counts; press() then posts the command or broadcasts it to
 * the owner. Which button Return presses is settled through the owner: an ordinary button
 * announces that it takes or gives back the default, and the bfDefault button adjusts its own
 * amDefault in answer. down_ links the mouse tracking to draw().
 */
#include "toolkit/button.h"

#include "platform/keys.h"
#include "toolkit/control_commands.h"
#include "toolkit/group.h"
#include "toolkit/hot_key.h"

namespace vx {
namespace {

constexpr uint8_t kShadowLower = 0xDC;  // ▄
constexpr uint8_t kShadowUpper = 0xDF;  // ▀

}  // namespace

Button::Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags)
    : View(bounds),
      title(std::move(title)),
      command(command),
      flags(flags),
      amDefault((flags & bfDefault) != 0) {
    // The pre- and post-process options let the button see keys while another view has the focus,
    // which its hot key depends on.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    if (flags & bfNotSelectable) options &= uint16_t(~ofSelectable);
    eventMask |= evBroadcast;
    if (!commandEnabled(command)) state |= sfDisabled;
}

const Palette& Button::getPalette() const {
    static const Palette palette{10, 11, 12, 13, 14, 14, 14, 15};
    return palette;
}

void Button::draw() {
    const bool down = down_;
    uint16_t colors;
    if (getState(sfDisabled)) {
        colors = getColor(0x0404);
    } else if (getState(sfActive) && getState(sfSelected)) {
        colors = getColor(0x0703);
    } else if (getState(sfActive) && amDefault) {
        colors = getColor(0x0602);
    } else {
        colors = getColor(0x0501);
    }
    const uint8_t shadow = mapColor(8);
    const uint8_t face = uint8_t(colors & 0xFF);
    const int faceWidth = size.x - 1;
    // The last row belongs to the shadow, so the caption is centred in the rows above it: height 4
    // gives row 1, heights 2 and 3 give row 0.
    const int textRow = size.y > 1 ? (size.y - 2) / 2 : 0;
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer line(size.x);
        line.moveChar(0, ' ', shadow, size.x);
        const bool bottom = y == size.y - 1 && size.y > 1;
        if (bottom) {
            if (!down) line.moveChar(1, kShadowUpper, shadow, faceWidth);
        } else {
            // Pressed, the face moves one cell right, over the column the shadow takes otherwise.
            const int indent = down ? 1 : 0;
            line.moveChar(indent, ' ', face, faceWidth);
            if (!down) line.moveChar(faceWidth, y == 0 ? kShadowLower : 0xDB, shadow, 1);
            if (y == textRow) {
                const int width = CStrLen(title);
                // With size.x 12 and a caption of 4 cells, faceWidth is 11 and x is (11 - 4) / 2 =
                // 3. A centred caption wider than the face starts at 0.
                int x = (flags & bfLeftJust) ? 1 : (faceWidth - width) / 2;
                if (x < 1 && faceWidth > width) x = 1;
                if (x < 0) x = 0;
                line.moveCStr(indent + x, title, colors);
            }
        }
        writeLine(0, y, size.x, 1, line);
    }
}

void Button::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    if (mask & sfFocused) makeDefault(enable);
    if (mask & (sfSelected | sfActive)) drawView();
}

void Button::makeDefault(bool enable) {
    // The bfDefault button announces nothing; it follows the broadcasts of the others.
    if (flags & bfDefault) return;
    if (owner()) broadcast(owner(), enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void Button::press() {
    if (flags & bfBroadcast) {
        if (owner()) broadcast(owner(), command, this);
    } else {
        putEvent(Event::command(evCommand, command, this));
    }
}

void Button::handleEvent(Event& event) {
    if (event.what == evMouseDown) {
        if (getState(sfDisabled)) return;
        View::handleEvent(event);
        // View may use up the click, and then it must not press the button as well.
        if (event.what == evNothing) return;
        // Pressed while the button is held over it; released outside, nothing.
        bool inside = true;
        Event tracking = event;
        do {
            inside = mouseInView(tracking.mouse.where);
            if (inside != down_) {
                down_ = inside;
                drawView();
            }
        } while (mouseEvent(tracking, evMouseMove | evMouseAuto));
        if (tracking.what == evMouseUp) inside = mouseInView(tracking.mouse.where);
        down_ = false;
        drawView();
        // Tracking can also stop because input ended, which must not count as a release over the
        // button.
        if (inside && !InputEnded()) press();
        clearEvent(event);
        return;
    }
    View::handleEvent(event);
    switch (event.what) {
        case evKeyDown: {
            const uint8_t hotKey = HotKeyOf(title);
            // A bare letter counts only in the post-process phase, after the focused view has left
            // it unused; otherwise typing text could press buttons.
            const bool plainHotKey = owner() && owner()->phase == Phase::PostProcess;
            if (!getState(sfDisabled) &&
                (MatchesHotKey(event, hotKey, plainHotKey) ||
                 (owner() && owner()->phase == Phase::Focused && getState(sfFocused) &&
                  event.keyDown.charCode() == ' '))) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (amDefault && !getState(sfDisabled)) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    // A grab sets amDefault to false and a release sets it back to true; buttons
                    // without bfDefault ignore both.
                    if ((flags & bfDefault) && event.message.infoPtr != this) {
                        amDefault = event.message.command == cmReleaseDefault;
                        drawView();
                    }
                    break;
                case cmCommandSetChanged: {
                    const bool disabled = !commandEnabled(command);
                    // Comparing first avoids a state change when only other commands were
                    // switched.
                    if (disabled != getState(sfDisabled)) setState(sfDisabled, disabled);
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace vx
