// How a key the terminal names becomes a PC BIOS key code and shift state.
// The key decoder parses the bytes; this module knows the codes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_event.h"

namespace vx {

// Keys that have no character of their own.
enum class NamedKey : uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Tab,
    Enter,
    Back,
    Esc,
};

// `mods` holds ShiftBits (kShiftLeft, kCtrlShift, kAltShift). When several
// are held, Alt's code wins over Ctrl's, Ctrl's over Shift's, as the BIOS does.
KeyInput NamedKeyInput(NamedKey key, uint8_t mods);

// Function key Fn, n in 1..12.
KeyInput FunctionKeyInput(int n, uint8_t mods);

// A typed character: ASCII (printable or control) with its US scan code and
// the inferred Shift; any other code point as its CP437 code with scan code 0.
// nullopt when code page 437 has no such character.
std::optional<KeyInput> CharacterKeyInput(char32_t codePoint, uint8_t mods);

// Modifier parameter of xterm sequences (1 + bit set: 1 Shift, 2 Alt,
// 4 Ctrl, 8 Meta) as ShiftBits; Meta counts as Alt.
uint8_t ModifiersFromParameter(int parameter);

}  // namespace vx
