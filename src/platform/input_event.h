// What the terminal delivers to the toolkit, already decoded: PC BIOS key
// codes, mouse reports in screen cells, pastes and size changes; and news
// that a watched descriptor can be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// Shift state as the BIOS keeps it: bits 0-1 Shift (right, left), bit 2 Ctrl,
// bit 3 Alt.
enum ShiftBits : uint8_t {
    kShiftRight = 0x01,
    kShiftLeft = 0x02,
    kShiftAny = 0x03,
    kCtrlShift = 0x04,
    kAltShift = 0x08,
};

// Mouse buttons as a bit set.
enum MouseButtons : uint8_t { kLeftButton = 0x01, kRightButton = 0x02, kMiddleButton = 0x04 };

struct KeyInput {
    uint16_t keyCode = 0;  // scan code * 256 + character, e.g. F1 0x3B00, Return 0x1C0D
    uint8_t shiftState = 0;
};

struct MouseInput {
    enum class Kind : uint8_t { Down, Up, Move, WheelUp, WheelDown };
    Kind kind = Kind::Move;
    int x = 0;            // cell column, 0-based
    int y = 0;            // cell row, 0-based
    uint8_t buttons = 0;  // buttons held after this report
    uint8_t shiftState = 0;
};

struct InputEvent {
    enum class Type : uint8_t { Key, Mouse, Paste, Resize, Readable };
    Type type = Type::Key;
    KeyInput key;
    MouseInput mouse;
    std::string paste;  // pasted text, already in CP437
    // What the paste held that CP437 lacks, each character once: dropped
    // from `paste`, never turned into '?'.
    std::vector<char32_t> pasteLacking;
    int width = 0;  // Resize: new size in cells
    int height = 0;
    int descriptor = -1;  // Readable: the watched descriptor
};

}  // namespace vx
