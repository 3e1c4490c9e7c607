#include <gtest/gtest.h>

#include "harness/screen_console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/frame.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using test::ScreenConsole;

struct WindowScreen : ::testing::Test {
    ScreenConsole console;
    Application app{console};

    WindowScreen() {
        app.setTimeSource(console.clock());
        app.initialize();
    }
    Window* open(Rect bounds, std::string title, int number) {
        auto* w = new Window(bounds, std::move(title), number);
        app.desktop()->insert(w);
        return w;
    }
};

TEST_F(WindowScreen, ActiveWindowHasDoubleFrameIconsTitleNumberAndShadow) {
    open(Rect(0, 0, 30, 8), "Essai", 1);
    app.run();
    // Bounds of 30 by 8 put the window on screen rows 1 to 8 and columns 0 to 29, so columns 30
    // and 31 and row 9 show what lies beside it.
    EXPECT_EQ(console.text(0, 1, 32), "╔═[■]══════ Essai ═════1═[↑]═╗░░");
    EXPECT_EQ(console.text(0, 2, 32), "║                            ║░░");
    EXPECT_EQ(console.text(0, 8, 32), "╚═══════════════════════════─┘░░");
    EXPECT_EQ(console.text(0, 9, 32), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    // Blue window: active frame 0x1F, icons 0x1A; shadow 0x08 beside and below.
    EXPECT_EQ(console.attrAt(0, 1), 0x1F);
    EXPECT_EQ(console.attrAt(3, 1), 0x1A);
    // The shadow is offset two columns right and one row down, so the cells at (30, 1) and (1, 9)
    // keep the desktop's own colour.
    EXPECT_EQ(console.attrAt(30, 1), 0x71);
    EXPECT_EQ(console.attrAt(30, 2), 0x08);
    EXPECT_EQ(console.attrAt(31, 9), 0x08);
    EXPECT_EQ(console.attrAt(1, 9), 0x71);
}

TEST_F(WindowScreen, PassiveWindowHasSingleFrameAndNoIcons) {
    open(Rect(0, 0, 30, 8), "Dessous", 1);
    open(Rect(40, 0, 70, 8), "Dessus", 2);
    app.run();
    EXPECT_EQ(console.text(0, 1, 30), "┌───────── Dessous ────────1─┐");
    EXPECT_EQ(console.text(0, 8, 30), "└────────────────────────────┘");
    EXPECT_EQ(console.attrAt(0, 1), 0x17);
}

// Panes marked ofFramed are divided by single lines that join the border;
// a view that is not marked, or hidden, gets none.
TEST_F(WindowScreen, FramedPanesAreDividedByTheFrame) {
    Window* w = open(Rect(0, 0, 12, 7), "", 0);
    w->flags = wfMove;
    // Right and bottom edges are exclusive. The upper panes leave column 5 free between them and
    // row 3 free below, and the dividers are drawn in those gaps; row 3 is screen row 4.
    const Rect panes[] = {Rect(1, 1, 5, 3), Rect(6, 1, 11, 3), Rect(1, 4, 11, 6)};
    for (const Rect& r : panes) {
        auto* pane = new View(r);
        pane->options |= ofFramed;
        w->insert(pane);
    }
    // Were this view or the hidden one framed, its outline would also run along row 3 and add
    // joints to the line checked on screen row 4.
    auto* plain = new View(Rect(7, 4, 9, 5));
    w->insert(plain);
    auto* hidden = new View(Rect(3, 4, 4, 5));
    hidden->options |= ofFramed;
    hidden->hide();
    w->insert(hidden);
    console.pause().then([&] {
        EXPECT_EQ(console.text(0, 1, 12), "╔════╤═════╗");
        EXPECT_EQ(console.text(0, 3, 12), "║    │     ║");
        EXPECT_EQ(console.text(0, 4, 12), "╟────┴─────╢");
        EXPECT_EQ(console.text(0, 7, 12), "╚══════════╝");
        // Passive, the border is single and so are its joints.
        open(Rect(40, 0, 60, 5), "", 0);
    });
    console.pause().then([&] {
        EXPECT_EQ(console.text(0, 1, 12), "┌────┬─────┐");
        EXPECT_EQ(console.text(0, 4, 12), "├────┴─────┤");
        EXPECT_EQ(console.text(0, 7, 12), "└──────────┘");
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// A framed view inside the window gets its whole outline.
TEST_F(WindowScreen, AFramedViewInsideGetsABox) {
    Window* w = open(Rect(0, 0, 10, 6), "", 0);
    w->flags = wfMove;
    // The box lies one cell outside the pane: columns 2 to 6 and desktop rows 1 to 3, which are
    // screen rows 2 to 4.
    auto* pane = new View(Rect(3, 2, 6, 3));
    pane->options |= ofFramed;
    w->insert(pane);
    app.run();
    EXPECT_EQ(console.text(0, 2, 10), "║ ┌───┐  ║");
    EXPECT_EQ(console.text(0, 3, 10), "║ │   │  ║");
    EXPECT_EQ(console.text(0, 4, 10), "║ └───┘  ║");
}

TEST_F(WindowScreen, FlagsTakeIconsAwayOneByOne) {
    Window* w = open(Rect(0, 0, 30, 8), "T", 0);
    w->flags &= uint8_t(~wfClose);
    app.run();
    EXPECT_EQ(console.text(0, 1, 30), "╔════════════ T ═════════[↑]═╗");
    w->flags &= uint8_t(~wfZoom);
    // Setting a flag paints nothing by itself; with run() over, the test redraws the window and
    // flushes it to the console.
    w->drawView();
    app.refresh();
    EXPECT_EQ(console.text(0, 1, 30), "╔════════════ T ═════════════╗");
    w->flags &= uint8_t(~wfGrow);
    w->drawView();
    app.refresh();
    EXPECT_EQ(console.text(0, 8, 30), "╚════════════════════════════╝");
}

TEST_F(WindowScreen, KeyboardMoveAndResizeWithDraggingHelpContext) {
    Window* w = open(Rect(0, 0, 20, 6), "K", 1);
    uint16_t contextWhileDragging = 0;
    app.putEvent(Event::command(evCommand, cmResize));
    console.key(kb::Right).key(kb::Right).key(kb::Down);
    console.then([&] { contextWhileDragging = app.helpContext(); });
    console.key(kb::Right, kShiftLeft).key(kb::Down, kShiftRight).key(kb::Enter);
    app.run();
    EXPECT_EQ(contextWhileDragging, hcDragging);
    // Two Rights and a Down move the origin to (2, 1); with Shift the arrows change the size
    // instead, from 20 by 6 to 21 by 7.
    EXPECT_EQ(w->getBounds(), Rect(2, 1, 23, 8));
    EXPECT_FALSE(w->getState(sfDragging));
    EXPECT_EQ(app.helpContext(), hcNoContext);
    // On screen: desktop row 1 is screen row 2.
    EXPECT_EQ(console.text(0, 2, 25), "░░╔═[■]════ K ══1═[↑]═╗░░");
    EXPECT_EQ(console.text(0, 8, 25), "░░╚══════════════════─┘░░");
}

TEST_F(WindowScreen, KeyboardDragStaysInsideAndEscapeGoesBack) {
    Window* w = open(Rect(5, 5, 25, 11), "E", 1);
    app.putEvent(Event::command(evCommand, cmResize));
    console.key(kb::Left, kShiftLeft).key(kb::Up).key(kb::Up);
    console.then([&] { EXPECT_EQ(w->getBounds(), Rect(5, 3, 24, 9)); });
    console.key(kb::Esc);
    app.run();
    EXPECT_EQ(w->getBounds(), Rect(5, 5, 25, 11));

    // Home / PgUp go to the edges; the top row never leaves the desktop and
    // the size never goes below the minimum.
    app.putEvent(Event::command(evCommand, cmResize));
    // The height is already at its minimum of 6, so the ten Shift+Ups change nothing.
    for (int i = 0; i < 10; ++i) console.key(kb::Up, kShiftLeft);
    console.key(kb::Home).key(kb::PgUp).key(kb::Up).key(kb::Enter);
    app.run();
    EXPECT_EQ(w->getBounds(), Rect(0, 0, 20, 6));
}

TEST_F(WindowScreen, MouseDragsTheTitleAndTheCorner) {
    Window* w = open(Rect(0, 0, 20, 6), "M", 1);
    // Title bar at screen row 1; drag from (10,1) to (25,6).
    console.mouseDown(10, 1).mouseMove(15, 3).mouseMove(25, 6).mouseUp(25, 6);
    // Then the resize corner, now at screen (34, 11), two cells right and one down.
    console.mouseDown(34, 11).mouseMove(36, 12).mouseUp(36, 12);
    app.run();
    // The title drag adds (15, 5) to the origin; the corner drag then makes the 20 by 6 window 22
    // by 7.
    EXPECT_EQ(w->getBounds(), Rect(15, 5, 37, 12));
    EXPECT_EQ(console.text(15, 6, 22), "╔═[■]════ M ═══1═[↑]═╗");
    EXPECT_EQ(console.text(15, 12, 22), "╚═══════════════════─┘");
}

// The help's full-screen layout ends when its window moves: the desktop
// shrinks in the middle of the drag, and the window must still be in reach
// (its title bar on the desktop) when the drag ends.
TEST_F(WindowScreen, AnOwnerThatShrinksDuringADragKeepsTheWindowInReach) {
    struct LeavesTheLayout : Window {
        using Window::Window;
        void changeBounds(const Rect& bounds) override {
            Window::changeBounds(bounds);
            if (owner() && owner()->size.y == 25) owner()->locate(Rect(0, 1, 80, 24));
        }
    };
    app.desktop()->locate(Rect(0, 0, 80, 25));
    auto* w = new LeavesTheLayout(Rect(0, 0, 20, 6), "M", 1);
    app.desktop()->insert(w);
    console.mouseDown(10, 0).mouseMove(12, 2).mouseMove(79, 24).mouseUp(79, 24);
    app.run();
    EXPECT_EQ(app.desktop()->size.y, 23);
    EXPECT_LT(w->origin.y, 23) << w->origin.y;
}

TEST_F(WindowScreen, ZoomIconAndCloseIcon) {
    Window* w = open(Rect(2, 2, 22, 8), "Z", 1);
    // Zoom icon: columns size-5..size-3 of the top row (screen row 3).
    console.click(2 + 15 + 1, 3);
    console.then([&] { EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 23)); });
    console.doubleClick(40, 1);  // double click on the title zooms back
    console.then([&] { EXPECT_EQ(w->getBounds(), Rect(2, 2, 22, 8)); });
    console.click(2 + 3, 3);  // close icon
    app.run();
    EXPECT_EQ(app.desktop()->currentWindow(), nullptr);
    EXPECT_EQ(app.desktop()->views().size(), 1u);  // the background
}

TEST_F(WindowScreen, CloseAsksValidAndModalWindowsCancelInstead) {
    struct Stubborn : Window {
        using Window::Window;
        // Refuses only cmClose, so the close command is turned down and the window stays on the
        // desktop.
        bool valid(uint16_t command) override { return command != cmClose; }
    };
    auto* w = new Stubborn(Rect(0, 0, 20, 6), "S", 1);
    app.desktop()->insert(w);
    app.putEvent(Event::command(evCommand, cmClose));
    app.run();
    EXPECT_TRUE(app.desktop()->contains(w));

    // On the stack, so the close icon must not delete it: the click ends execView() with cmCancel
    // instead.
    Window modal(Rect(10, 5, 40, 12), "Modal", 0);
    // The bounds are screen coordinates here, as the application and not the desktop runs the
    // window, so the icon is on row 5.
    console.click(10 + 3, 5).then([] { FAIL() << "the modal run should have ended"; });
    EXPECT_EQ(app.execView(&modal), cmCancel);
    EXPECT_FALSE(console.scriptDone());
}

TEST_F(WindowScreen, CustomPaletteAndCyanWindows) {
    Window* w = open(Rect(0, 0, 20, 6), "C", 0);
    w->paletteKind = wpCyanWindow;
    app.refresh(true);
    EXPECT_EQ(console.attrAt(0, 1), 0x3F);  // application entry 17
    // The bytes are indexes into the application palette. An active frame takes the second one,
    // 0x18, which is 24, and the custom palette wins over paletteKind.
    w->setCustomPalette(Palette{0x08, 0x18, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F});
    w->drawView();
    app.refresh();
    EXPECT_EQ(console.attrAt(0, 1), 0x70);  // entry 24: the gray window's passive frame
}

}  // namespace
}  // namespace vx
