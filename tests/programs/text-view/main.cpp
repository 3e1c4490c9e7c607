// text-view: one file in the text viewer's window on the real terminal, for
// the first-screen benchmark beside less, which ends it.
#include <cstdio>

#include "platform/terminal_console.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "tools/text_viewer_window.h"

namespace {

struct NoPrinter final : vx::PrintService {
    void print(const vx::PrintableLines&, vx::PrintOrder) override {}
};

}  // namespace

int main(int argc, char** argv) {
    using namespace vx;
    if (argc != 2) {
        std::fprintf(stderr, "usage: text-view FILE\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) {
        std::fprintf(stderr, "text-view: %s\n", error.c_str());
        return 1;
    }
    {
        Application app(*console);
        app.initialize();
        NoPrinter printer;
        int windows = 0;
        app.desktop()->insert(new TextViewerWindow(app.desktop()->getExtent(), argv[1],
                                                   HostPath(argv[1]), {printer, windows}));
        app.run();
    }
    return 0;
}
