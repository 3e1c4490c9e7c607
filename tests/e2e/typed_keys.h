// What a user's terminal (xterm) sends for the keys the end-to-end tests
// type more than once.
#pragma once

namespace vx::e2e {

inline constexpr char kF1[] = "\x1bOP";          // F1
inline constexpr char kF2[] = "\x1bOQ";          // F2
inline constexpr char kF3[] = "\x1bOR";          // F3
inline constexpr char kF10[] = "\x1b[21~";       // F10
inline constexpr char kCtrlF4[] = "\x1b[1;5S";   // Ctrl+F4
inline constexpr char kCtrlF9[] = "\x1b[20;5~";  // Ctrl+F9
inline constexpr char kAltX[] = "\x1bx";         // Alt+X, as the ESC prefix
inline constexpr char kEsc[] = "\x1b";           // a lone Esc
inline constexpr char kRight[] = "\x1b[C";       // the right arrow

}  // namespace vx::e2e
