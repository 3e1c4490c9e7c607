/*
 * Opens the terminal console and translates the screen kind in its settings into the
 * demonstration's own enum. When opening fails the result is null, kind keeps its old value, and
 * error has been passed to Open.
 */
#include "terminal.h"

#include "platform/terminal_console.h"

namespace vx::demo {

std::unique_ptr<Console> OpenTerminal(TerminalKind& kind, std::string& error) {
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) return nullptr;
    switch (console->settings().kind) {
        case ScreenKind::Color:
            kind = TerminalKind::Color;
            break;
        case ScreenKind::BlackWhite:
            kind = TerminalKind::BlackWhite;
            break;
        case ScreenKind::Mono:
            kind = TerminalKind::Monochrome;
            break;
    }
    return console;
}

}  // namespace vx::demo
