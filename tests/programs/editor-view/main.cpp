// editor-view: one file in a bare editor view on the real terminal, for the
// first-screen benchmark (until the editor windows exist), which ends it.
#include <cstdio>

#include "editor/file_text_editor.h"
#include "platform/terminal_console.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

int main(int argc, char** argv) {
    using namespace vx;
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor-view FILE\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) {
        std::fprintf(stderr, "editor-view: %s\n", error.c_str());
        return 1;
    }
    {
        // The application uses the console by reference, so the inner block ends it before the
        // console is destroyed.
        Application app(*console);
        app.initialize();
        const Rect bounds = app.desktop()->getExtent();
        auto* window = new Window(bounds, argv[1], 1);
        const Point s = bounds.size();
        // The bars and the indicator lie on the window's frame. On a window 80 wide, the indicator
        // starts at column 2 and the horizontal bar at 18, both in the bottom row.
        auto* h = new ScrollBar(Rect(18, s.y - 1, s.x - 2, s.y));
        auto* v = new ScrollBar(Rect(s.x - 1, 1, s.x, s.y - 1));
        auto* indicator = new PositionIndicator(Rect(2, s.y - 1, 16, s.y));
        window->insert(h);
        window->insert(v);
        window->insert(indicator);
        Rect inner = window->getExtent();
        // Shrinks the area by one cell on all sides, which leaves the frame free.
        inner.grow(-1, -1);
        // The editor takes pointers to both bars and the indicator, so they are made first.
        window->insert(new FileTextEditor(inner, h, v, indicator, argv[1]));
        app.desktop()->insert(window);
        app.run();
    }
    return 0;
}
