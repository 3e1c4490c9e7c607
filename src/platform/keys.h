// PC BIOS key codes: scan code * 256 + character. The terminal driver turns
// escape sequences into these; every view compares against them.
#pragma once

#include <cstdint>

namespace vx::kb {

inline constexpr uint16_t Esc = 0x011B, Back = 0x0E08, CtrlBack = 0x0E7F, AltBack = 0x0E00;
inline constexpr uint16_t Tab = 0x0F09, ShiftTab = 0x0F00, CtrlTab = 0x9400;
inline constexpr uint16_t Enter = 0x1C0D, CtrlEnter = 0x1C0A, Space = 0x3920;
inline constexpr uint16_t AltSpace = 0x0200;

inline constexpr uint16_t Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00;
inline constexpr uint16_t Right = 0x4D00, End = 0x4F00, Down = 0x5000, PgDn = 0x5100;
inline constexpr uint16_t Ins = 0x5200, Del = 0x5300;
inline constexpr uint16_t CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500;
inline constexpr uint16_t CtrlPgDn = 0x7600, CtrlHome = 0x7700, CtrlPgUp = 0x8400;
inline constexpr uint16_t CtrlUp = 0x8D00, CtrlDown = 0x9100;
inline constexpr uint16_t CtrlIns = 0x0400, ShiftIns = 0x0500, CtrlDel = 0x0600, ShiftDel = 0x0700;
inline constexpr uint16_t AltHome = 0x9700, AltUp = 0x9800, AltPgUp = 0x9900, AltLeft = 0x9B00;
inline constexpr uint16_t AltRight = 0x9D00, AltEnd = 0x9F00, AltDown = 0xA000;
inline constexpr uint16_t AltPgDn = 0xA100, AltIns = 0xA200, AltDel = 0xA300;

// F1..F10 and their Shift, Ctrl and Alt forms; F11 and F12 follow the
// enhanced keyboard's codes.
inline constexpr uint16_t F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
inline constexpr uint16_t F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
inline constexpr uint16_t ShiftF1 = 0x5400, ShiftF10 = 0x5D00;
inline constexpr uint16_t CtrlF1 = 0x5E00, CtrlF10 = 0x6700;
inline constexpr uint16_t AltF1 = 0x6800, AltF10 = 0x7100;
inline constexpr uint16_t F11 = 0x8500, F12 = 0x8600, ShiftF11 = 0x8700, ShiftF12 = 0x8800;
inline constexpr uint16_t CtrlF11 = 0x8900, CtrlF12 = 0x8A00, AltF11 = 0x8B00, AltF12 = 0x8C00;

// n in 1..10: the function key Fn in its four forms.
constexpr uint16_t FunctionKey(int n) {
    return uint16_t(F1 + (n - 1) * 0x100);
}
constexpr uint16_t ShiftFunctionKey(int n) {
    return uint16_t(ShiftF1 + (n - 1) * 0x100);
}
constexpr uint16_t CtrlFunctionKey(int n) {
    return uint16_t(CtrlF1 + (n - 1) * 0x100);
}
constexpr uint16_t AltFunctionKey(int n) {
    return uint16_t(AltF1 + (n - 1) * 0x100);
}

// Scan codes of the letter keys A..Z on the PC keyboard.
inline constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// letter in 'A'..'Z'.
constexpr uint16_t CtrlLetter(char letter) {
    return uint16_t(kLetterScan[letter - 'A'] << 8 | (letter - 'A' + 1));
}
constexpr uint16_t AltLetter(char letter) {
    return uint16_t(kLetterScan[letter - 'A'] << 8);
}

inline constexpr uint16_t AltX = AltLetter('X');
inline constexpr uint16_t CtrlC = CtrlLetter('C'), CtrlV = CtrlLetter('V'), CtrlY = CtrlLetter('Y');

// Alt+1..Alt+9 are 0x7800..0x8000, Alt+0 is 0x8100; Alt+- 0x8200, Alt+= 0x8300.
constexpr uint16_t AltDigit(int digit) {
    return uint16_t(digit == 0 ? 0x8100 : 0x7700 + digit * 0x100);
}
inline constexpr uint16_t AltMinus = 0x8200, AltEqual = 0x8300;

}  // namespace vx::kb
