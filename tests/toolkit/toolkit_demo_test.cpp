/*
 * Runs the demo application on an in-memory console and checks what it paints. The scripted keys
 * and checks are queued first and take place only inside app.run(), in the order written. The
 * script walks through the menu, opens a window and then quits with Alt-X.
 */
#include <gtest/gtest.h>

#include "harness/screen_console.h"
#include "programs/toolkit-demo/demo_app.h"

namespace vx {
namespace {

using test::ScreenConsole;

std::string Trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

struct DemoScreen : ::testing::Test {
    ScreenConsole console;
    // The command set belongs to View as a whole, not to one application, so it is filled before
    // each test builds its app.
    DemoScreen() { View::setCommands(CommandSet::all()); }
};

TEST_F(DemoScreen, ShowsBarWindowAndStatusLineAndQuitsOnAltX) {
    demo::DemoApp app(console);
    app.setTimeSource(console.clock());
    console.pause()
        .then([&] {
            EXPECT_EQ(Trimmed(console.row(0)), "  Fichier  Aide");
            EXPECT_NE(console.row(2).find("Démonstration"), std::string::npos);
            EXPECT_EQ(Trimmed(console.row(24)), " Alt-X Quitte  F2 Nouvelle  F4 Ferme  F10 Menu");
        })
        .key(kb::F10)
        .key(kb::Enter)
        .then([&] {
            EXPECT_NE(console.row(2).find("│ Nouvelle fenêtre  F2 │"), std::string::npos);
            EXPECT_EQ(Trimmed(console.row(24)), " Alt-X Quitte │ Ouvre une nouvelle fenêtre");
        })
        .key(kb::Down)  // past the disabled Imprime, onto the Fenêtres submenu
        .then([&] {
            EXPECT_NE(console.row(4).find("─Fenêtres─"), std::string::npos);
            EXPECT_EQ(console.attrAt(4, 4), 0x78);
            EXPECT_EQ(console.attrAt(4, 3), 0x78);
            EXPECT_EQ(console.attrAt(4, 5), 0x24);
        })
        .key(kb::Esc)
        .key(kb::Esc)
        .key(kb::F2)
        .key(kb::AltX)
        .key(kb::F2);
    EXPECT_EQ(app.run(), cmQuit);
    EXPECT_FALSE(console.scriptDone());            // quit before the last key
    // One window is open at the start and F2 adds the second; the F2 after Alt-X would have made
    // four views.
    EXPECT_EQ(app.desktop()->views().size(), 3u);  // background and two windows
}

}  // namespace
}  // namespace vx
