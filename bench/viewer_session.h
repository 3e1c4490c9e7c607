// The text viewer's window in an application on the scripted console, for
// the viewer's benchmarks: open a file, press a key until it is taken.
#pragma once

#include <string>

#include "bench_consoles.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "tools/text_viewer_window.h"

namespace vx::bench {

struct NoPrinter final : PrintService {
    void print(const PrintableLines&, PrintOrder) override {}
};

struct ViewerSession {
    ScriptedConsole console;
    Application app{console};
    NoPrinter printer;
    int windows = 0;
    TextViewerWindow* window = nullptr;

    ViewerSession() {
        app.initialize();
        app.refresh(true);
    }
    // In front of the desktop, in the place of the window open before.
    void open(const std::string& path, ViewerSearchHost* search = nullptr) {
        close();
        window = new TextViewerWindow(app.desktop()->getExtent(), path, HostPath(path),
                                      {printer, windows, search});
        app.desktop()->insert(window);
        app.refresh();
    }
    void close() {
        if (window) app.desktop()->destroy(window);
        window = nullptr;
    }
    // Until the key is taken: an event of the application's own may come first.
    void press(uint16_t key) {
        console.keys.push_back(key);
        while (!console.keys.empty()) {
            Event event;
            app.getEvent(event);
            app.handleEvent(event);
        }
        app.refresh();
    }
};

}  // namespace vx::bench
