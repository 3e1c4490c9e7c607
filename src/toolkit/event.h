// Events as views receive them. Mouse positions are always screen
// coordinates; a view converts them with makeLocal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/geometry.h"

namespace vx {

enum EventWhat : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,  // a button is held and no report came within the repeat delay
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,  // one scroll step, never a button press
    evPaste = 0x0040,       // pasted text: editors and input lines insert it, others ignore it
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto,
    evKeyboard = evKeyDown,
    evMessage = 0xFF00,
};

// Groups route these to the view under the mouse...
inline constexpr uint16_t kPositionalEvents = evMouse | evMouseWheel;
// ...these to the focused view, with the pre- and post-process phases...
inline constexpr uint16_t kFocusedEvents = evKeyboard | evPaste | evCommand;
// ...and everything else (broadcasts) to every view.

struct MouseEventData {
    Point where;               // screen cell
    uint8_t buttons = 0;       // MouseButtons held (kLeftButton, kRightButton, kMiddleButton)
    bool doubleClick = false;  // second press of the same button, at the same place, in time
    uint8_t shiftState = 0;
    int wheel = 0;  // evMouseWheel: -1 one step up, +1 one step down
};

// Key code = scan code * 256 + character, as the BIOS reports it.
// Plain members (no initialisers): the two share storage in Event.
struct KeyDownEvent {
    uint16_t keyCode;
    uint8_t shiftState;  // ShiftBits: Shift bits 0-1, Ctrl bit 2, Alt bit 3

    uint8_t charCode() const { return uint8_t(keyCode & 0xFF); }
    uint8_t scanCode() const { return uint8_t(keyCode >> 8); }
};

struct MessageEvent {
    uint16_t command;  // same storage as KeyDownEvent::keyCode
    void* infoPtr;
    int32_t infoInt;  // a number, when the sender passes one instead of a pointer
};

struct Event {
    uint16_t what = evNothing;
    MouseEventData mouse;
    // The key code and the command word are the same 16 bits: code that
    // reads a key as a command (or the reverse) sees the same number. Both
    // structs start with that word, so either may be read.
    union {
        KeyDownEvent keyDown;
        MessageEvent message;
    };
    std::string paste;                   // evPaste: the text, CP437, line breaks as they came
    std::vector<char32_t> pasteLacking;  // evPaste: dropped, CP437 lacks them

    Event() : message{} {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    static Event command(uint16_t what, uint16_t command, void* info = nullptr) {
        Event e;
        e.what = what;
        e.message.command = command;
        e.message.infoPtr = info;
        return e;
    }
    static Event key(uint16_t keyCode, uint8_t shiftState = 0) {
        Event e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCode;
        e.keyDown.shiftState = shiftState;
        return e;
    }
};

}  // namespace vx
