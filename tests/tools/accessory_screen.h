// Screen tests of the accessories: the built catalogue, an application on an
// 80 x 25 in-memory screen, and a clipboard that records what it is given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/built_catalogue.h"
#include "harness/screen_console.h"
#include "toolkit/application.h"
#include "tools/clipboard_host.h"

namespace vx::testing {

using test::Cells;

struct RecordingClipboard : ClipboardHost {
    void PutOnClipboard(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

class AccessoryScreen : public test::BuiltCatalogueTest {
  protected:
    AccessoryScreen() : app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
    }

    // Sends a command to the focused window, as a menu item would.
    void command(uint16_t command) {
        console.then([this, command] { app.putEvent(Event::command(evCommand, command)); });
        console.pause();
    }

    test::ScreenConsole console;
    Application app;
    RecordingClipboard clipboard;
};

}  // namespace vx::testing
