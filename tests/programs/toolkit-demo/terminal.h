// Opens the real terminal for the demonstration. Kept apart from the
// toolkit's headers, which name the screen kind in their own way.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace vx::demo {

enum class TerminalKind { Color, BlackWhite, Monochrome };

std::unique_ptr<Console> OpenTerminal(TerminalKind& kind, std::string& error);

}  // namespace vx::demo
