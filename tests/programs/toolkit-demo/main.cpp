// toolkit-demo: the menu bar, menu boxes, a window and the status line on
// the real terminal, until the shell itself can be started.
#include <cstdio>

#include "demo_app.h"
#include "platform/terminal_console.h"

int main() {
    using namespace vx;
    std::string error;
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) {
        std::fprintf(stderr, "toolkit-demo: %s\n", error.c_str());
        return 1;
    }
    {
        demo::DemoApp app(*console, console->settings().kind);
        app.run();
    }
    return 0;
}
