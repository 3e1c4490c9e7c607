/*
 * Checks which items the status line shows for the current help context, and how its keys and
 * mouse presses become commands. Opening a menu changes the context through the highlighted item,
 * which switches the item set and the hint. Scripts are queued on the fixture's console and played
 * by run(), with screen checks placed between the inputs; the commands that arrived are compared
 * from the application's log.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace vx {
namespace {

using namespace test;

struct StatusLineScreen : ::testing::Test, MenuFixture {
    std::string statusRow() const { return trimmed(24); }
};

TEST_F(StatusLineScreen, ShowsTheItemsOfTheRangeHoldingTheHelpContext) {
    View::disableCommand(cmOpenKey);
    console.pause().then([&] {
        // Context 0: the desktop's items; the invisible F5 takes no room.
        EXPECT_EQ(statusRow(), " Alt-X Quitte  F3 Ouvre  Texte");
        // Each item has a blank on both sides, so Alt-X starts at column 1, F3 at 15, Ouvre at 18
        // and Texte at 25.
        EXPECT_EQ(attr(0, 24), 0x70);
        EXPECT_EQ(attr(1, 24), 0x74);  // the ~key~ part
        EXPECT_EQ(attr(6, 24), 0x70);
        EXPECT_EQ(attr(15, 24), 0x78);  // disabled command: both parts
        EXPECT_EQ(attr(18, 24), 0x78);
        EXPECT_EQ(attr(25, 24), 0x70);  // text only
    });
    console.key(kb::F3);
    app.run();
    EXPECT_FALSE(app.received(cmOpenKey));
}

TEST_F(StatusLineScreen, HintFollowsTheHighlightedMenuItem) {
    console.key(kb::AltLetter('F'))
        .then([&] { EXPECT_EQ(statusRow(), " F1 Aide │ Aide 1000"); })
        .key(kb::Down)
        .then([&] { EXPECT_EQ(statusRow(), " F1 Aide │ Aide 1001"); })
        .type("f")
        .then([&] { EXPECT_EQ(statusRow(), " F1 Aide │ Aide 1010"); })
        .key(kb::Esc)
        .then([&] {
            // On a submenu item (context 0) the desktop's items again.
            EXPECT_EQ(statusRow(), " Alt-X Quitte  F3 Ouvre  Texte");
        })
        .key(kb::Up)
        .then([&] { EXPECT_EQ(statusRow(), " F1 Aide │ Aide 1002"); });
    app.run();
}

TEST_F(StatusLineScreen, KeysOfInvisibleItemsWorkAndKeysBecomeCommandsInsideModalRuns) {
    // F1 is bound only for contexts from 1 up, so it works here because the open menu's first item
    // has context 1000. F5 is pressed earlier, in context 0.
    console.key(kb::F5).key(kb::AltLetter('F')).key(kb::F1);
    app.run();
    EXPECT_EQ(app.commands, (std::vector<uint16_t>{cmHidden, cmHelpKey}));
}

TEST_F(StatusLineScreen, PressHighlightsAnItemAndReleaseOnItSendsItsCommand) {
    // Column 16 lies in the F3 item. While the button is held the highlight follows the mouse, and
    // moving over Alt-X sends nothing because the button is not released there.
    console.mouseDown(16, 24)
        .then([&] {
            EXPECT_EQ(attr(15, 24), 0x24);
            EXPECT_EQ(attr(18, 24), 0x20);
            EXPECT_EQ(attr(1, 24), 0x74);
        })
        .mouseMove(3, 24)
        .then([&] {
            EXPECT_EQ(attr(15, 24), 0x74);
            EXPECT_EQ(attr(1, 24), 0x24);
        })
        .mouseMove(16, 24)
        .mouseUp(16, 24)
        .then([&] {
            EXPECT_TRUE(app.received(cmOpenKey));
            EXPECT_EQ(attr(15, 24), 0x74);
        })
        // Released elsewhere, or on a text-only item: nothing is sent.
        .mouseDown(16, 24)
        .mouseMove(16, 12)
        .mouseUp(16, 12)
        .click(26, 24);
    app.run();
    // Comparing the whole log also proves that the last two presses sent nothing.
    EXPECT_EQ(app.commands, (std::vector<uint16_t>{cmOpenKey}));
}

TEST_F(StatusLineScreen, DefinitionsReplacedAtRunTimeAreShownAndUsed) {
    console
        .then([&] {
            StatusDef def;
            def.items.push_back({"~F9~ Autre", kb::F9, cmSave});
            status->setDefs({def});
        })
        .pause()
        .then([&] { EXPECT_EQ(statusRow(), " F9 Autre"); })
        .key(kb::F5)
        .key(kb::F9);
    app.run();
    EXPECT_EQ(app.commands, (std::vector<uint16_t>{cmSave}));
}

TEST(StatusDefs, FirstRangeHoldingTheContextWins) {
    StatusLine line(Rect(0, 0, 80, 1),
                    {{5, 9, {{"a", 0, 0}}}, {0, 0xFFFF, {{"b", 0, 0}}}, {7, 7, {{"c", 0, 0}}}});
    // Both ends of a range count, so 5 and 9 belong to the first one. Context 7 also fits the
    // narrower third range, but list order decides.
    EXPECT_EQ(line.defFor(5)->items[0].text, "a");
    EXPECT_EQ(line.defFor(9)->items[0].text, "a");
    EXPECT_EQ(line.defFor(7)->items[0].text, "a");
    EXPECT_EQ(line.defFor(10)->items[0].text, "b");
    StatusLine none(Rect(0, 0, 80, 1), {{1, 1, {}}});
    // With no matching range the result is null, so a caller must test it before use.
    EXPECT_EQ(none.defFor(0), nullptr);
}

}  // namespace
}  // namespace vx
