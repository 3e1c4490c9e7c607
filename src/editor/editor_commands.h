// The editor's internal command numbers (the clipboard and file commands
// are the shell's, in common/shell_commands.h).
#pragma once

#include <cstdint>

#include "common/shell_commands.h"

namespace vx {

inline constexpr uint16_t cmEdCharLeft = 500;
inline constexpr uint16_t cmEdCharRight = 501;
inline constexpr uint16_t cmEdWordLeft = 502;
inline constexpr uint16_t cmEdWordRight = 503;
inline constexpr uint16_t cmEdLineStart = 504;
inline constexpr uint16_t cmEdLineEnd = 505;
inline constexpr uint16_t cmEdLineUp = 506;
inline constexpr uint16_t cmEdLineDown = 507;
inline constexpr uint16_t cmEdPageUp = 508;
inline constexpr uint16_t cmEdPageDown = 509;
inline constexpr uint16_t cmEdTextStart = 510;
inline constexpr uint16_t cmEdTextEnd = 511;
inline constexpr uint16_t cmEdNewLine = 512;
inline constexpr uint16_t cmEdBackSpace = 513;
inline constexpr uint16_t cmEdDelChar = 514;
inline constexpr uint16_t cmEdDelWord = 515;
inline constexpr uint16_t cmEdDelToLineStart = 516;
inline constexpr uint16_t cmEdDelToLineEnd = 517;
inline constexpr uint16_t cmEdDelLine = 518;
inline constexpr uint16_t cmEdToggleInsert = 519;
inline constexpr uint16_t cmEdStartSelect = 520;
inline constexpr uint16_t cmEdHideSelect = 521;
inline constexpr uint16_t cmEdToggleIndent = 522;
// Broadcast to an editor window: its file name changed, redraw the title.
inline constexpr uint16_t cmEdUpdateTitle = 523;

}  // namespace vx
