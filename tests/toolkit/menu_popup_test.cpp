/*
 * Checks where a pop-up menu's box is placed and which command comes out of it. A table tests the
 * placement alone; the screen tests then script a double right click, which the application turns
 * into a running menu from within getEvent, so the script's next steps go to that menu. Each
 * script is queued before run() plays it, and its callbacks look at the screen while the menu is
 * open. The application leaves the computed box in shownAt for those callbacks.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "toolkit/menu_popup.h"

namespace vx {
namespace {

using namespace test;

// The lower right limits hold while the upper left ones may be crossed: in "too wide" the box
// starts at 80 - 24 = 56 although the limits begin at 58. Zero is the floor: in "never off the
// screen" 10 - 20 would be -10, so the box starts at 0 and runs past the right limit instead.
struct FitCase {
    const char* name;
    Point at;
    Rect limits;
    Point size;
    Rect expected;
};

TEST(FitMenuBox, StartsAtTheClickAndIsPushedBackToTheLimitsEdges) {
    const FitCase cases[] = {
        {"fits", {10, 5}, Rect(10, 5, 42, 10), {20, 5}, Rect(10, 5, 30, 10)},
        {"too wide", {70, 5}, Rect(58, 5, 80, 14), {24, 5}, Rect(56, 5, 80, 10)},
        {"too tall", {10, 20}, Rect(10, 16, 32, 25), {20, 10}, Rect(10, 15, 30, 25)},
        // A double right click near the bottom-right corner with a window
        // open: X limited to 58 and Y to 16, eight items.
        {"corner", {58, 16}, Rect(58, 16, 80, 25), {24, 10}, Rect(56, 15, 80, 25)},
        {"never off the screen", {2, 1}, Rect(0, 0, 10, 4), {20, 6}, Rect(0, 0, 20, 6)},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FitMenuBox(c.at, c.limits, c.size), c.expected) << c.name;
}

// Opens a pop-up menu on a double right click, as the shell does: the
// chosen command replaces the click.
class PopupApp : public RecordingApp {
  public:
    using RecordingApp::RecordingApp;
    Menu popup;
    Rect shownAt;

    void getEvent(Event& event) override {
        RecordingApp::getEvent(event);
        if (event.what != evMouseDown || !event.mouse.doubleClick ||
            !(event.mouse.buttons & kRightButton))
            return;
        // The caps keep the 32 by 5 limits on the 80 by 25 screen, since 48 + 32 = 80 and 20 + 5 =
        // 25. A click at (75, 23) therefore asks for (48, 20).
        const Point at{std::min(event.mouse.where.x, 48), std::min(event.mouse.where.y, 20)};
        shownAt = FitMenuBox(at, Rect(at.x, at.y, at.x + 32, at.y + 5), MenuBoxSize(popup));
        // The call returns once the menu has closed. Leaving without a choice still produces a
        // command event, with command 0, and the recorder logs it like any other.
        event = Event::command(evCommand, RunPopupMenu(popup, shownAt));
    }
};

struct PopupScreen : ::testing::Test {
    ScreenConsole console;
    PopupApp app{console};

    PopupScreen() {
        View::setCommands(CommandSet::all());
        app.setTimeSource(console.clock());
        app.initialize();
        app.setStatusLine(new HintStatusLine(Rect(0, 24, 80, 25), FixtureStatusDefs()));
        // The longest label has 18 cells; two inner blanks, two frame cells and two outer margins
        // make 24. Three items and two frame rows make 5.
        app.popup.items.push_back(MakeCommandItem("~N~ouveau fichier", cmNew, kb::F2, 1000));
        app.popup.items.push_back(MakeCommandItem("~O~uvre fichier", cmOpen, kb::F3, 1001));
        app.popup.items.push_back(MakeCommandItem("Affiche ~H~ypertexte", cmAbout, 0, 1021));
    }
    std::string text(int x, int y, int w) const {
        std::string out;
        for (int i = x; i < x + w; ++i) AppendUtf8(out, Cp437Glyph(console.frame().at(i, y).ch));
        return out;
    }
};

TEST_F(PopupScreen, DoubleRightClickNearTheCornerOpensTheBoxMovedToFit) {
    console.doubleClick(75, 23, kRightButton)
        .then([&] {
            // 24 x 5, limited to (48, 20)-(80, 25): it fits there.
            EXPECT_EQ(app.shownAt, Rect(48, 20, 72, 25));
            EXPECT_EQ(text(48, 20, 24), " ┌" + Repeat("─", 20) + "┐ ");
            EXPECT_EQ(text(48, 21, 24), " │ Nouveau fichier    │ ");
            // Column 52 is the second letter of Nouveau, past the hot letter, so it has the plain
            // colour of a highlighted item.
            EXPECT_EQ(console.attrAt(52, 21), 0x20);
            // The status line shows the highlighted item's context.
            EXPECT_NE(console.row(24).find("Aide 1000"), std::string::npos);
        })
        .key(kb::Down)
        .key(kb::Enter);
    app.run();
    EXPECT_TRUE(app.received(cmOpen));
}

TEST_F(PopupScreen, LeftWithoutAChoiceGivesZero) {
    console.doubleClick(10, 5, kRightButton)
        .then([&] { EXPECT_EQ(app.shownAt, Rect(10, 5, 34, 10)); })
        .key(kb::Esc)
        .doubleClick(10, 5, kRightButton)
        .click(70, 2)  // outside
        .doubleClick(10, 5, kRightButton)
        .click(30, 8)  // on Affiche Hypertexte
        .then([&] { EXPECT_EQ(text(10, 6, 4), "░░░░"); });
    app.run();
    // Esc and the click outside give one 0 each. The third menu gives cmAbout, since row 8 is the
    // third item of a box starting at row 5.
    EXPECT_EQ(std::count(app.commands.begin(), app.commands.end(), 0), 2);
    EXPECT_TRUE(app.received(cmAbout));
}

}  // namespace
}  // namespace vx
