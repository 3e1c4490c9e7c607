// The kind of screen the shell draws for: its palettes and the terminal's
// colour mapping both follow it.
#pragma once

#include <cstdint>

namespace vx {

enum class ScreenKind : uint8_t { Color, BlackWhite, Mono };

}  // namespace vx
