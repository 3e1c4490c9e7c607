/*
 * Drives a whole application through a scripted in-memory console and checks how the desktop
 * tiles, cascades, cycles and selects its windows. The fixture starts the application; openThree
 * puts the same windows on the desktop and in a list kept in opening order, which bounds() reads
 * back. Posted commands and scripted input take effect once app.run() works through them, while
 * direct calls on the desktop act at once. Desktop row 0 starts out as screen row 1, so expected
 * texts sit one row below the expected rectangles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness/screen_console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/background.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using test::ScreenConsole;

struct DesktopScreen : ::testing::Test {
    // Must stay declared before app: members are built in declaration order, and app is built on
    // the console.
    ScreenConsole console;
    Application app{console};
    std::vector<Window*> windows;

    DesktopScreen() {
        app.setTimeSource(console.clock());
        app.initialize();
    }
    // Opened in order 1, 2, 3: window 3 ends in front.
    void openThree() {
        for (int n = 1; n <= 3; ++n) {
            // For n = 2 this is window B from (2, 2) to (22, 10). Each window starts one column
            // right of the one before, so A's left border stays uncovered for the click test.
            auto* w = new Window(Rect(n, n, n + 20, n + 8), std::string(1, char('A' + n - 1)), n);
            w->options |= ofTileable;
            app.desktop()->insert(w);
            windows.push_back(w);
        }
    }
    std::vector<Rect> bounds() const {
        std::vector<Rect> all;
        for (Window* w : windows) all.push_back(w->getBounds());
        return all;
    }
};

TEST_F(DesktopScreen, TileColumnsFirstPutsThreeWindowsSideBySideFrontFirst) {
    openThree();
    app.desktop()->tileColumnsFirst = true;
    app.putEvent(Event::command(evCommand, cmTile));
    app.run();
    // The column edges are 80 * 1 / 3 = 26 and 80 * 2 / 3 = 53. C, in front, takes the left cell;
    // bounds() lists A first, so the rightmost rectangle comes first.
    EXPECT_EQ(bounds(),
              (std::vector<Rect>{Rect(53, 0, 80, 23), Rect(26, 0, 53, 23), Rect(0, 0, 26, 23)}));
    EXPECT_EQ(console.text(0, 1, 80),
              "╔═[■]══════ C ═════3═[↑]═╗┌─────────── B ─────────2─┐┌─────────── A ─────────1─┐");
    EXPECT_EQ(console.text(0, 23, 80),
              "╚═══════════════════════─┘└─────────────────────────┘└─────────────────────────┘");
}

TEST_F(DesktopScreen, TileRowsFirstStacksThem) {
    openThree();
    app.desktop()->tile(app.desktop()->getExtent());
    // With 23 rows the edges are 23 / 3 = 7 and 46 / 3 = 15, again with the front window in the
    // first cell.
    EXPECT_EQ(bounds(),
              (std::vector<Rect>{Rect(0, 15, 80, 23), Rect(0, 7, 80, 15), Rect(0, 0, 80, 7)}));
}

TEST_F(DesktopScreen, TileFiveWindowsPutsTheLongerRowLast) {
    for (int n = 1; n <= 5; ++n) {
        auto* w = new Window(Rect(0, 0, 20, 6), "", n);
        w->options |= ofTileable;
        app.desktop()->insert(w);
        windows.insert(windows.begin(), w);  // front first
    }
    app.desktop()->tileColumnsFirst = true;
    app.desktop()->tile(app.desktop()->getExtent());
    // The two front windows halve the 80 columns above row 23 / 2 = 11; the other three share the
    // row below, with edges at 26 and 53.
    EXPECT_EQ(bounds(),
              (std::vector<Rect>{Rect(0, 0, 40, 11), Rect(40, 0, 80, 11), Rect(0, 11, 26, 23),
                                 Rect(26, 11, 53, 23), Rect(53, 11, 80, 23)}));
}

TEST_F(DesktopScreen, CascadeThreeWindowsFrontMostDeepest) {
    openThree();
    app.putEvent(Event::command(evCommand, cmCascade));
    app.run();
    EXPECT_EQ(bounds(),
              (std::vector<Rect>{Rect(0, 0, 80, 23), Rect(1, 1, 80, 23), Rect(2, 2, 80, 23)}));
    EXPECT_EQ(console.text(0, 1, 5), "┌────");
    EXPECT_EQ(console.text(0, 2, 5), "│┌───");
    EXPECT_EQ(console.text(0, 3, 5), "││╔═[");
}

TEST_F(DesktopScreen, OnlyVisibleTileableViewsTakePartAndEnableTheCommands) {
    openThree();
    windows[1]->options &= uint16_t(~ofTileable);
    windows[2]->hide();
    const Rect before = windows[1]->getBounds();
    // Window A alone still qualifies, so it gets the full 80 x 23; B is visible but keeps its
    // place.
    app.desktop()->tile(app.desktop()->getExtent());
    EXPECT_EQ(windows[0]->getBounds(), Rect(0, 0, 80, 23));
    EXPECT_EQ(windows[1]->getBounds(), before);

    // idle() brings the command set up to date, so it has to run before each check. One tileable
    // window in sight is enough to enable tiling.
    app.idle();
    EXPECT_TRUE(View::commandEnabled(cmTile));
    windows[0]->hide();
    app.idle();
    EXPECT_FALSE(View::commandEnabled(cmTile));
    EXPECT_FALSE(View::commandEnabled(cmCascade));
}

TEST_F(DesktopScreen, NextAndPrevCycleThroughAllWindows) {
    openThree();
    std::vector<View*> seen;
    for (int i = 0; i < 3; ++i) {
        // One command per step: putEvent holds a single event, so three posted together would
        // leave just the last. Reading in a later step gives the loop time to carry the command
        // out.
        console.then([&] { app.putEvent(Event::command(evCommand, cmNext)); });
        console.pause().then([&] { seen.push_back(app.desktop()->currentWindow()); });
    }
    app.run();
    EXPECT_EQ(seen, (std::vector<View*>{windows[0], windows[1], windows[2]}));

    Event prev = Event::command(evCommand, cmPrev);
    app.handleEvent(prev);
    EXPECT_EQ(app.desktop()->currentWindow(), windows[1]);
    EXPECT_TRUE(windows[1]->getState(sfActive));
    EXPECT_FALSE(windows[2]->getState(sfActive));
}

TEST_F(DesktopScreen, ClickOnAWindowBehindBringsItToTheFront) {
    openThree();
    console.click(1, 5);  // window A's left border, beside B and C
    app.run();
    EXPECT_EQ(app.desktop()->currentWindow(), windows[0]);
    EXPECT_EQ(app.desktop()->views().front(), windows[0]);
    EXPECT_EQ(console.text(1, 2, 2), "╔═");
}

TEST_F(DesktopScreen, AltDigitSelectsTheWindowOfThatNumber) {
    openThree();
    console.key(kb::AltDigit(1));
    app.run();
    EXPECT_EQ(app.desktop()->currentWindow(), windows[0]);
    EXPECT_EQ(app.desktop()->views().front(), windows[0]);
}

TEST_F(DesktopScreen, BackgroundCanBeReplacedAndBoundsChangeAtRunTime) {
    struct Dots : Background {
        explicit Dots(Rect r) : Background(r, '.') {}
    };
    app.desktop()->setBackground(new Dots(app.desktop()->getExtent()));
    // The dots were made for the 23-row extent, so finding them in row 24 shows that the
    // background follows the desktop's new size.
    app.desktop()->locate(Rect(0, 0, 80, 25));
    app.refresh(true);
    EXPECT_EQ(console.text(0, 0, 3), "...");
    EXPECT_EQ(console.text(77, 24, 3), "...");
    EXPECT_EQ(app.desktop()->views().size(), 1u);
}

}  // namespace
}  // namespace vx
