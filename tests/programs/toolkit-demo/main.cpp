// toolkit-demo: the menu bar, menu boxes, a window and the status line on
// the real terminal, until the shell itself can be started.
#include <cstdio>

#include "demo_app.h"
#include "terminal.h"

int main() {
    using namespace vx;
    demo::TerminalKind terminalKind = demo::TerminalKind::Color;
    std::string error;
    std::unique_ptr<Console> console = demo::OpenTerminal(terminalKind, error);
    if (!console) {
        std::fprintf(stderr, "toolkit-demo: %s\n", error.c_str());
        return 1;
    }
    const ScreenKind kind = terminalKind == demo::TerminalKind::Monochrome ? ScreenKind::Monochrome
                            : terminalKind == demo::TerminalKind::BlackWhite
                                ? ScreenKind::BlackWhite
                                : ScreenKind::Color;
    {
        demo::DemoApp app(*console, kind);
        app.run();
    }
    return 0;
}
