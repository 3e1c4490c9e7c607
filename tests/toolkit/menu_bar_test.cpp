/*
 * Plays scripted keys, mouse reports and commands against a menu bar, then checks the drawn
 * screen, the current items and the commands that reach the application. A test queues its steps
 * on the console first, and app.run() plays them in order, so checks inside then() see the menu in
 * mid-course while those after run() see the end state. Most tests share the fixture's console,
 * app and bar; the wide-bar tests put in a bar with more titles than fit, and the idle-step test
 * builds its own application. Positions are screen columns and rows, so a changed caption in the
 * fixture's menu moves many expected values.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/menu_box.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using test::MenuFixture;
using namespace test;

// Application colours of the menu entries 2-7.
constexpr uint8_t kNormal = 0x70, kDisabled = 0x78, kShortcut = 0x74;
// Each selected colour keeps the low digit (foreground) of its plain partner and changes the high
// digit (background) from 7 to 2, as 0x74 becomes 0x24.
constexpr uint8_t kSelected = 0x20, kSelectedDisabled = 0x28, kSelectedShortcut = 0x24;

// The Fichier box: at column 1 below its title, 19 columns wide.
constexpr int kBoxX = 1, kBoxW = 19;

// In the Fichier box item i stands on screen row i + 2, below the bar and the top frame: Sauve,
// item 3, is on row 5 and Fenêtres, item 5, on row 7.
struct MenuBarScreen : ::testing::Test, MenuFixture {
    std::string boxRow(int y) const { return text(kBoxX, y, kBoxW); }
    // Compares the whole top frame, blank margins included: 1 + 1 + 15 + 1 + 1 = 19 columns. It
    // reads the screen, so another box drawn over this row also makes it false.
    bool fileBoxShown() const { return boxRow(1) == " ┌" + Repeat("─", 15) + "┐ "; }
};

TEST_F(MenuBarScreen, AltLetterOpensTheBoxBelowItsTitle) {
    View::disableCommand(cmSave);
    console.key(kb::AltLetter('F')).then([&] {
        EXPECT_EQ(trimmed(0), "  Fichier  Edition  Aide");
        const std::vector<std::string> expected = {
            " ┌" + Repeat("─", 15) + "┐ ", " │ Nouveau    F2 │ ",
            " │ Ouvre      F3 │ ",         " ├" + Repeat("─", 15) + "┤ ",
            " │ Sauve      F9 │ ",         " ├─Outils" + Repeat("─", 8) + "┤ ",
            " │ Fenêtres    ► │ ",         " │ Quitte  Alt-X │ ",
            " └" + Repeat("─", 15) + "┘ ",
        };
        // Row 0 belongs to the bar, so the box's first line is on row 1.
        for (int i = 0; i < int(expected.size()); ++i)
            EXPECT_EQ(boxRow(i + 1), expected[size_t(i)]);
        // Title and first item highlighted, hot letters in the shortcut colours.
        EXPECT_EQ(attr(1, 0), kSelected);
        // A title is drawn with a blank on each side: Fichier covers columns 1 to 9 with its F in
        // column 2, and Edition starts at 10 with its E in column 11.
        EXPECT_EQ(attr(2, 0), kSelectedShortcut);
        EXPECT_EQ(attr(11, 0), kShortcut);
        EXPECT_EQ(attr(12, 0), kNormal);
        EXPECT_EQ(attr(kBoxX + 1, 2), kNormal);  // frame
        EXPECT_EQ(attr(kBoxX + 3, 2), kSelectedShortcut);
        EXPECT_EQ(attr(kBoxX + 4, 2), kSelected);
        EXPECT_EQ(attr(kBoxX + 15, 2), kSelected);
        EXPECT_EQ(attr(kBoxX + 3, 3), kShortcut);
        EXPECT_EQ(attr(kBoxX + 4, 3), kNormal);
        EXPECT_EQ(attr(kBoxX + 3, 5), kDisabled);
        EXPECT_EQ(attr(kBoxX + 14, 5), kDisabled);
        EXPECT_TRUE(bar->isSelected());
    });
    app.run();
    // The script ends with the box still open, so this also checks that the end of the run takes
    // the menu down.
    EXPECT_FALSE(bar->isSelected());
}

TEST_F(MenuBarScreen, CaptionedSeparatorIsWrittenOverTheLineFromTheFourthColumn) {
    console.key(kb::AltLetter('F')).then([&] {
        EXPECT_EQ(boxRow(6), " ├─Outils" + Repeat("─", 8) + "┤ ");
        for (int x = 0; x < kBoxW; ++x) {
            // The row starts with a blank, the frame and one piece of line, so the six letters of
            // Outils fill columns 3 to 8. The rest of the row keeps the normal colour.
            const bool caption = x >= 3 && x < 9;
            EXPECT_EQ(attr(kBoxX + x, 6), caption ? kDisabled : kNormal) << "column " << x;
        }
    });
    app.run();
}

TEST_F(MenuBarScreen, DisabledItemIsSkippedByArrowsAndNeverChosen) {
    // With Sauve disabled, items 2, 3 and 4 (separator, Sauve, captioned separator) are all passed
    // over, so the second Down goes from 1 straight to 5 and Up returns to 1.
    View::disableCommand(cmSave);
    console.key(kb::AltLetter('F'))
        .key(kb::Down)
        .key(kb::Down)
        .then([&] {
            // Past the separators and Sauve onto Fenêtres.
            EXPECT_EQ(attr(kBoxX + 4, 7), kSelected);
            EXPECT_EQ(fileMenu().current, 5);
        })
        .key(kb::Up)
        .then([&] { EXPECT_EQ(fileMenu().current, 1); })
        .type("s")  // Sauve's letter
        .then([&] { EXPECT_EQ(fileMenu().current, 1); })
        .click(kBoxX + 5, 5)
        .then([&] {
            // The mouse may highlight it, in the selected-disabled colour.
            EXPECT_EQ(attr(kBoxX + 5, 5), kSelectedDisabled);
            EXPECT_TRUE(fileBoxShown());
        })
        .key(kb::Enter)
        .then([&] { EXPECT_TRUE(fileBoxShown()); });
    app.run();
    // Covers the three attempts together: the letter, the click and Enter on the highlighted row.
    EXPECT_FALSE(app.received(cmSave));
}

TEST_F(MenuBarScreen, CommandSetChangesShowInAnOpenBox) {
    // The pauses give the menu's own loop a turn after the command set changes; a check made in
    // the same turn would still see the old colours.
    console.key(kb::AltLetter('F'))
        .then([&] { View::disableCommand(cmNew); })
        .pause()
        .then([&] { EXPECT_EQ(attr(kBoxX + 4, 2), kSelectedDisabled); })
        .then([&] { View::enableCommand(cmNew); })
        .pause()
        .then([&] { EXPECT_EQ(attr(kBoxX + 4, 2), kSelected); });
    app.run();
}

TEST_F(MenuBarScreen, EachMenuRemembersItsCurrentItemBetweenRuns) {
    // Down and Enter choose Ouvre, so the box reopens with item 1 highlighted. In the Fenêtres box
    // Down and Enter choose Suivant, which leaves 5 as the current item of Fichier and 1 as that
    // of the nested menu.
    console.key(kb::AltLetter('F'))
        .key(kb::Down)
        .key(kb::Enter)
        .then([&] {
            EXPECT_TRUE(app.received(cmOpen));
            EXPECT_FALSE(bar->isSelected());
        })
        .key(kb::AltLetter('F'))
        .then([&] { EXPECT_EQ(attr(kBoxX + 4, 3), kSelected); })
        .type("f")  // Fenêtres opens its box
        .key(kb::Down)
        .key(kb::Enter)
        .then([&] {
            EXPECT_TRUE(app.received(cmNextOne));
            // As the batch runner reopens the menu where the user left it:
            // cmMenu, then one Return per submenu level.
            app.putEvent(Event::command(evCommand, cmMenu));
        })
        .pause()
        .key(kb::Enter)
        .key(kb::Enter)
        .then([&] {
            // The nested box beside the Fichier box, Suivant highlighted, not chosen.
            EXPECT_EQ(text(20, 8, 14), " │ Suivant  │ ");
            // The nested box starts at column 20, right after the 19 columns of the Fichier box.
            // Margin, frame and blank take 20 to 22, so the hot letter S is in column 23.
            EXPECT_EQ(attr(23, 8), kSelectedShortcut);
            EXPECT_EQ(attr(24, 8), kSelected);
            EXPECT_EQ(attr(kBoxX + 4, 7), kSelected);
        });
    app.run();
    // Still one: the two Enter keys after cmMenu opened the boxes again down to Suivant without
    // choosing it.
    EXPECT_EQ(std::count(app.commands.begin(), app.commands.end(), cmNextOne), 1);
    EXPECT_EQ(bar->menu()->current, 0);
    EXPECT_EQ(fileMenu().current, 5);
    EXPECT_EQ(fileMenu().items[5].subMenu->current, 1);
}

TEST_F(MenuBarScreen, RightHandTextReplacedWhileShownIsRedrawn) {
    // The open box keeps its 19 columns, leaving 13 for text: Ouvre (5), one blank and Ctrl-F3
    // (7). Two Esc keys close the box and then the bar, so the next opening measures again: 5 + 2
    // + 7 + 6 = 20 columns.
    console.key(kb::AltLetter('F'))
        .then([&] { bar->setRightText(fileMenu().items[1], "Ctrl-F3"); })
        .pause()
        .then([&] { EXPECT_EQ(boxRow(3), " │ Ouvre Ctrl-F3 │ "); })
        .key(kb::Esc)
        .key(kb::Esc)
        .key(kb::AltLetter('F'))
        .then([&] {
            // Reopened, the box is as wide as the new text needs.
            EXPECT_EQ(text(kBoxX, 3, 20), " │ Ouvre  Ctrl-F3 │ ");
        });
    app.run();
}

TEST_F(MenuBarScreen, ShortcutKeysWorkWhileTheMenuIsClosed) {
    View::disableCommand(cmSave);
    // F2 and F9 stand for Nouveau and Sauve inside the closed Fichier menu, while Alt-A names
    // Aide, which sits on the bar itself and has no box.
    console.key(kb::F2).key(kb::F9).key(kb::AltLetter('A'));
    app.run();
    EXPECT_TRUE(app.received(cmNew));
    EXPECT_FALSE(app.received(cmSave));  // disabled
    // Alt + the letter of a command item of the bar chooses it.
    EXPECT_TRUE(app.received(cmAbout));
    EXPECT_FALSE(bar->isSelected());
}

// A full-screen layout hides the bar: its shortcuts still work, but nothing
// opens a menu that would take the keys unseen.
TEST_F(MenuBarScreen, AHiddenBarOpensNoMenu) {
    bar->hide();
    // Filled in while the script plays, since the bar is deselected after the run in any case. The
    // lambdas capture it by reference, so it has to live until run() returns.
    bool opened = false;
    console.key(kb::F10).key(kb::AltLetter('F')).then([&] { opened = bar->isSelected(); });
    console.then([&] { app.putEvent(Event::command(evCommand, cmMenu)); }).pause();
    // The or keeps a true from the earlier check. F2 comes last to show that the key still reaches
    // the shortcuts instead of an unseen menu.
    console.then([&] { opened = opened || bar->isSelected(); }).key(kb::F2);
    app.run();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(app.received(cmNew));
}

// A focused view that takes every key, as the ASCII table does.
class KeyEater : public View {
  public:
    // Without ofSelectable the view could not take the focus that the test depends on.
    explicit KeyEater(const Rect& r) : View(r) { options |= ofSelectable; }
    int eaten = 0;
    // Clearing the event marks it as used, so views asked later no longer see the key; the count
    // therefore holds the keys that got as far as this view.
    void handleEvent(Event& event) override {
        View::handleEvent(event);
        if (event.what == evKeyDown) {
            ++eaten;
            clearEvent(event);
        }
    }
};

TEST_F(MenuBarScreen, ShortcutKeysComeBeforeTheFocusedViewThatTakesEveryKey) {
    auto* window = new Window(Rect(5, 3, 40, 12), "W", 1);
    // The window owns the view from here on; the returned pointer stays good for the count below
    // because the window is still in the desktop.
    auto* eater = window->insert(std::make_unique<KeyEater>(Rect(1, 1, 10, 3)));
    app.desktop()->insert(window);
    // Stops the test early when the view lacks the focus, as the count below would then say
    // nothing about the order of handling.
    ASSERT_TRUE(eater->getState(sfFocused));
    console.key(kb::F2).key('x');
    app.run();
    EXPECT_TRUE(app.received(cmNew));
    EXPECT_EQ(eater->eaten, 1);  // only the plain key
}

TEST_F(MenuBarScreen, EscClosesOneLevelAndLeftRightMoveAcrossTheBar) {
    console.key(kb::AltLetter('F'))
        .key(kb::Right)
        .then([&] {
            EXPECT_FALSE(fileBoxShown());
            // Edition's box hangs below its title at column 10, and Coupe is its first item, on
            // row 2.
            EXPECT_EQ(text(10, 2, 22), " │ Coupe  Shift-Del │ ");
        })
        .key(kb::Left)
        .then([&] { EXPECT_TRUE(fileBoxShown()); })
        .key(kb::Left)  // onto Aide, a command: highlighted, not chosen
        .then([&] {
            // Aide starts at column 19 with its hot letter in 20, so column 21 shows the plain
            // highlight colour. Left from the first title wraps round to this last one.
            EXPECT_EQ(attr(21, 0), kSelected);
            EXPECT_FALSE(app.received(cmAbout));
        })
        .key(kb::Right)  // round to Fichier, whose box opens again
        .then([&] { EXPECT_TRUE(fileBoxShown()); })
        .key(kb::Esc)
        .then([&] {
            EXPECT_FALSE(fileBoxShown());
            EXPECT_EQ(attr(1, 0), kSelected);
            // The first Esc takes away the box but leaves the bar active on Fichier; a second one
            // is needed to leave the menu.
            EXPECT_TRUE(bar->isSelected());
        })
        .key(kb::Down)  // opens it again
        .then([&] { EXPECT_TRUE(fileBoxShown()); })
        .key(kb::Esc)
        .key(kb::Esc)
        .then([&] {
            EXPECT_EQ(attr(1, 0), kNormal);
            EXPECT_FALSE(bar->isSelected());
        });
    app.run();
    // Moving onto Aide and off again, and closing by Esc, must not send a command.
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(MenuBarScreen, LeftClosesANestedBoxAndRightInItMovesTheBar) {
    const std::string nestedTop = " ┌" + Repeat("─", 10) + "┐ ";
    // Right has two meanings here: on Fenêtres, which has a submenu, it opens the nested box;
    // inside that box, on an item without one, it closes both boxes and moves the bar on to
    // Edition.
    console.key(kb::AltLetter('F'))
        .type("f")
        .then([&] { EXPECT_EQ(text(20, 6, 14), nestedTop); })
        .key(kb::Left)
        .then([&] {
            EXPECT_NE(text(20, 6, 14), nestedTop);
            EXPECT_TRUE(fileBoxShown());
        })
        .key(kb::Right)
        .then([&] { EXPECT_EQ(text(20, 6, 14), nestedTop); })
        .key(kb::Right)
        .then([&] {
            EXPECT_FALSE(fileBoxShown());
            EXPECT_EQ(text(10, 2, 22), " │ Coupe  Shift-Del │ ");
        })
        .key(kb::F10)
        .then([&] { EXPECT_FALSE(bar->isSelected()); });
    app.run();
}

TEST_F(MenuBarScreen, MouseOpensBoxesAndChoosesItems) {
    console
        .click(12, 0)  // Edition: the box stays open after the click
        .then([&] { EXPECT_EQ(text(10, 2, 22), " │ Coupe  Shift-Del │ "); })
        .click(14, 3)  // Copie
        .then([&] { EXPECT_TRUE(app.received(cmCopyIt)); })
        // Press on Fichier, drag down to Ouvre, release.
        .mouseDown(3, 0)
        .mouseMove(4, 2)
        .mouseMove(5, 3)
        .then([&] { EXPECT_EQ(attr(kBoxX + 5, 3), kSelected); })
        .mouseUp(5, 3)
        .then([&] { EXPECT_TRUE(app.received(cmOpen)); })
        // Dragging along the bar switches boxes; the right button works too.
        .mouseDown(3, 0, kRightButton)
        .mouseMove(12, 0, kRightButton)
        .then([&] { EXPECT_EQ(text(10, 1, 4), " ┌──"); })
        .mouseUp(12, 0)
        .click(14, 2, kRightButton)
        .then([&] { EXPECT_TRUE(app.received(cmCutIt)); });
    app.run();
}

TEST_F(MenuBarScreen, ClickOutsideOrOnTheOpenTitleClosesTheMenu) {
    // Covers three ways out: a click away from the menu, a click on the title whose box is open,
    // and a drag that passes over Ouvre at (5, 3) but is released at (60, 15).
    console.key(kb::AltLetter('F'))
        .click(60, 15)
        .then([&] {
            EXPECT_FALSE(bar->isSelected());
            EXPECT_FALSE(fileBoxShown());
        })
        .key(kb::AltLetter('F'))
        .click(3, 0)
        .then([&] { EXPECT_FALSE(bar->isSelected()); })
        // Releasing outside after dragging through the box chooses nothing.
        .mouseDown(3, 0)
        .mouseMove(5, 3)
        .mouseMove(60, 15)
        .mouseUp(60, 15)
        .then([&] { EXPECT_FALSE(bar->isSelected()); });
    app.run();
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(MenuBarScreen, CommandArrivingWhileOpenClosesTheMenusAndIsDelivered) {
    // F5 is a status-line key: it becomes a command inside the menu's loop.
    console.key(kb::AltLetter('F')).type("f").key(kb::F5).then([&] {
        // Two boxes are open when F5 arrives, so one command has to unwind both levels and the bar
        // before it is delivered.
        EXPECT_FALSE(bar->isSelected());
        EXPECT_TRUE(app.received(cmHidden));
    });
    app.run();
}

TEST_F(MenuBarScreen, OpensOnCmMenuEvenWhenTheCommandIsDisabled) {
    View::disableCommand(cmMenu);
    console.then([&] { app.putEvent(Event::command(evCommand, cmMenu)); })
        .pause()
        .then([&] {
            EXPECT_TRUE(bar->isSelected());
            EXPECT_EQ(attr(1, 0), kSelected);
            // cmMenu and F10 highlight the title without opening its box, unlike Alt with the
            // title's letter.
            EXPECT_FALSE(fileBoxShown());
        })
        .key(kb::Esc)
        .key(kb::F10)  // F10 opens it as well
        .then([&] { EXPECT_TRUE(bar->isSelected()); });
    app.run();
}

// As the shell's idle step does: with no window the bar is opened again
// whenever it is not selected, with cmMenu disabled.
class AlwaysOpenApp : public RecordingApp {
  public:
    using RecordingApp::RecordingApp;
    // Stays null until the test has made the bar; idle() checks for that before using it.
    MenuBar* bar = nullptr;
    int posted = 0;
    void idle() override {
        RecordingApp::idle();
        disableCommand(cmMenu);
        // A selected bar is left alone, so posted counts the openings. Posting while the bar is
        // open would bring a command into the menu's loop, and the menu closes for commands.
        if (bar && !bar->isSelected()) {
            putEvent(Event::command(evCommand, cmMenu));
            ++posted;
        }
    }
};

TEST(MenuBarIdle, BarPostedOpenByTheIdleStepStaysOpenAndStillChooses) {
    // The command set belongs to View, not to one application, and this test has no fixture, so it
    // enables all commands itself rather than inherit what an earlier test disabled.
    View::setCommands(CommandSet::all());
    ScreenConsole console;
    AlwaysOpenApp app(console);
    app.setTimeSource(console.clock());
    app.initialize();
    app.bar = new MenuBar(Rect(0, 0, 80, 1), FixtureMenu());
    app.setMenuBar(app.bar);
    console.pause()
        .pause()
        .then([&] { EXPECT_TRUE(app.bar->isSelected()); })
        .key(kb::Enter)
        .pause()
        .pause()
        .key(kb::Down)
        .key(kb::Enter)  // Ouvre
        .pause()
        .then([&] { EXPECT_TRUE(app.bar->isSelected()); })
        .key(kb::Esc)
        .pause()
        .then([&] { EXPECT_TRUE(app.bar->isSelected()); });
    app.run();
    // The first Enter opens the Fichier box with Nouveau current, and Down moves on to Ouvre,
    // whose command arrives although the bar was opened by the idle step.
    EXPECT_TRUE(app.received(cmOpen));
    // Once at the start, after the choice and after Esc: never while open.
    EXPECT_EQ(app.posted, 3);
}

TEST_F(MenuBarScreen, AnyMixOfKeysAndClicksLeavesTheMenusConsistent) {
    const uint16_t keys[] = {kb::AltLetter('F'),
                             kb::AltLetter('E'),
                             kb::Left,
                             kb::Right,
                             kb::Up,
                             kb::Down,
                             kb::Home,
                             kb::End,
                             kb::Enter,
                             kb::Esc,
                             kb::F10,
                             kb::F5,
                             uint16_t('f'),
                             uint16_t('z')};
    // A fixed seed makes the script the same on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // The unsigned product wraps modulo 2^32, which is well defined. The upper 16 bits are
        // used because the low bits of such a generator repeat after short periods. The first two
        // draws give x = 54236 % 80 = 76 and y = 42756 % 25 = 6.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    View::disableCommand(cmSave);
    View::disableCommand(cmQuit);  // the whole script is played
    for (int i = 0; i < 3000; ++i) {
        const int x = int(next(80)), y = int(next(25));
        // Buttons are pressed, moved and released independently, so the script also holds releases
        // without a press and presses without a release.
        switch (next(4)) {
            case 0:
                console.mouseDown(x, y, next(2) ? kLeftButton : kRightButton);
                break;
            case 1:
                console.mouseMove(x, y);
                break;
            case 2:
                console.mouseUp(x, y);
                break;
            default:
                console.key(keys[next(sizeof keys / sizeof keys[0])]);
                break;
        }
    }
    app.run();
    EXPECT_TRUE(console.scriptDone());
    EXPECT_FALSE(bar->isSelected());
    EXPECT_FALSE(app.received(cmSave));
    // Guards against a script that chooses nothing, for which the other checks would pass without
    // testing much.
    EXPECT_GT(app.commands.size(), 10u);
    EXPECT_EQ(app.views().size(), 3u);  // desktop, bar, status line: every box is gone
}

// As the shell's F1 does: the status line's key becomes a command inside
// the menu's loop, and the application shows a box in the desktop there.
class BoxInMenuApp : public RecordingApp {
  public:
    using RecordingApp::RecordingApp;
    std::vector<uint16_t> answers;

    // The menu's loop fetches its events through the application, so this override also acts while
    // a menu is open. The base call has to come first, as it fills the event.
    void getEvent(Event& event) override {
        RecordingApp::getEvent(event);
        if (event.what != evCommand || event.message.command != cmHelpKey) return;
        // The command is used up before the box runs; left in the event, it would reach the menu's
        // loop and close the menu.
        clearEvent(event);
        // The box lives on the stack: execView() returns only once it has been answered, so it
        // outlasts its own modal loop.
        Dialog box(Rect(20, 5, 60, 14), "Aide");
        box.insert(new Button(Rect(5, 6, 15, 8), "~O~K", cmOK));
        box.insert(new Button(Rect(20, 6, 32, 8), "~A~nnule", cmCancel));
        box.selectNext(true);  // OK, as in the message boxes
        answers.push_back(desktop()->execView(&box));
    }
};

struct BoxInMenu : ::testing::Test, test::BasicMenuFixture<BoxInMenuApp> {
    // The desktop begins below the bar, so the box's title, at desktop row 5, is on screen row 6.
    // The Aide title of the bar is on row 0 and cannot match.
    bool boxShown() const { return console.row(6).find("Aide") != std::string::npos; }
};

TEST_F(BoxInMenu, AnswersItsKeysAndTheStatusLineFollowsIt) {
    console.key(kb::AltLetter('F'))
        .then([&] { EXPECT_NE(trimmed(24).find("Aide 1000"), std::string::npos); })
        .key(kb::F1)
        .then([&] {
            // A failed ASSERT inside a lambda leaves just that lambda; the rest of the script
            // still plays.
            ASSERT_TRUE(boxShown());
            EXPECT_EQ(trimmed(24).find("Aide 1000"), std::string::npos) << trimmed(24);
        })
        .key(kb::Enter)
        .then([&] {
            EXPECT_FALSE(boxShown());
            EXPECT_EQ(app.answers, (std::vector<uint16_t>{cmOK}));
            // The menu is as it was, and still answers.
            EXPECT_TRUE(bar->isSelected());
            EXPECT_NE(trimmed(24).find("Aide 1000"), std::string::npos) << trimmed(24);
        })
        .key(kb::F1)
        .key(kb::Tab)
        .type(" ")
        .key(kb::F1)
        .type("o")
        .key(kb::F1)
        .key(kb::Esc)
        .then([&] {
            // Four boxes in turn: Enter presses OK, Tab and a blank press Annule, the letter o
            // presses OK, and Esc gives cmCancel without a button.
            EXPECT_EQ(app.answers, (std::vector<uint16_t>{cmOK, cmCancel, cmOK, cmCancel}));
        })
        .key(kb::Down)
        .key(kb::Enter);
    app.run();
    // Down from Nouveau lands on Ouvre, so none of the keys given to the boxes moved the menu's
    // highlight.
    EXPECT_TRUE(app.received(cmOpen));
}

// An event posted for the main loop waits while a dialog runs (before the
// main loop started, as the start-up file's commands do), and an open menu
// closes for it.
TEST_F(MenuBarScreen, MainLoopEventsWaitThroughADialogAndCloseAnOpenMenu) {
    constexpr uint16_t cmFirst = 2050, cmSecond = 2051;
    Dialog dialog(Rect(20, 5, 60, 14), "Mot de passe");
    dialog.insert(new Button(Rect(5, 6, 15, 8), "~O~K", cmOK));
    app.postToMainLoop(Event::command(evCommand, cmFirst));
    // The two pauses give the dialog's loop turns in which it could wrongly take the posted event,
    // before Enter answers it.
    console.pause().pause().key(kb::Enter);
    EXPECT_EQ(app.desktop()->execView(&dialog), cmOK);
    EXPECT_TRUE(app.mainLoopEventWaiting());

    // The main loop delivers the waiting command before this first step runs, so cmFirst is
    // already recorded here.
    console.then([&] { EXPECT_EQ(app.commands, (std::vector<uint16_t>{cmFirst})); })
        .key(kb::AltLetter('F'))
        .then([&] {
            ASSERT_TRUE(fileBoxShown());
            app.postToMainLoop(Event::command(evCommand, cmSecond));
        })
        .pause()
        .then([&] {
            EXPECT_FALSE(bar->isSelected());
            EXPECT_FALSE(fileBoxShown());
            EXPECT_EQ(app.commands, (std::vector<uint16_t>{cmFirst, cmSecond}));
        });
    app.run();
}

// Twelve titles of 9 columns: eight fit before the last column, which the
// mark keeps while titles follow.
constexpr uint16_t cmFirstTitle = 3100;

// Title i has the hot letter 'A' + i and the command cmFirstTitle + i: K is item 10 and sends
// 3110. Seven letters and two blanks make the 9 columns.
Menu WideBar() {
    Menu bar;
    for (int i = 0; i < 12; ++i) {
        const char letter = char('A' + i);
        bar.items.push_back(
            MakeCommandItem(std::string("~") + letter + "~rticle", uint16_t(cmFirstTitle + i)));
    }
    return bar;
}

struct WideBarScreen : ::testing::Test, MenuFixture {
    WideBarScreen() {
        bar = new MenuBar(Rect(0, 0, 80, 1), WideBar());
        // setMenuBar() hands back the bar it replaces, which is then the caller's to delete. By
        // that time the application already holds the new one.
        delete app.setMenuBar(bar);
    }
    // The highlighted title, by its hot letter.
    char lit() const {
        // Columns 0 and 79 are left out because the scroll marks stand there. The result is 0 when
        // no title is highlighted.
        for (int x = 1; x < 79; ++x)
            if (attr(x, 0) == kSelectedShortcut) return console.frame().at(x, 0).ch;
        return 0;
    }
};

struct BarCase {
    const char* name;
    std::vector<uint16_t> keys;
    char highlighted;
    std::string row;  // the bar, trailing blanks removed
};

// GoogleTest finds this overload through the namespace of BarCase and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.name;
}

class WideBarKeys : public WideBarScreen, public ::testing::WithParamInterface<BarCase> {};

const std::string kFirstEight =
    "  Article  Brticle  Crticle  Drticle  Ertic"
    "le  Frticle  Grticle  Hrticle";
// Titles E to L fill columns 1 to 72. There is no mark on the right, since nothing follows L.
const std::string kLastEight =
    "◄ Ertic"
    "le  Frticle  Grticle  Hrticle  Irticle  Jrticle  Krticle  Lrticle";

TEST_P(WideBarKeys, ShowTheHighlightedTitleWithMarksWhereMoreLie) {
    const BarCase c = GetParam();
    console.key(kb::F10);
    for (const uint16_t key : c.keys) console.key(key);
    console.then([&] {
        EXPECT_EQ(lit(), c.highlighted);
        std::string row = trimmed(0);
        EXPECT_EQ(row, c.row);
    });
    console.key(kb::Enter);
    app.run();
    EXPECT_TRUE(app.received(uint16_t(cmFirstTitle + (c.highlighted - 'A'))));
}

// The view moves no further than it must. Eight times Right reaches I, one past the last title
// shown, so the bar starts at B; Left from L goes to K, which is already in view, so the bar still
// starts at E. The last lambda names the tests, so case names must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Bars, WideBarKeys,
    ::testing::Values(
        BarCase{"Opened", {}, 'A', kFirstEight + Repeat(" ", 7) + "►"},
        BarCase{"RightToTheFirstHidden", std::vector<uint16_t>(8, kb::Right), 'I',
                "◄ Brticle  Crticle  Drticle  Ertic"
                "le  Frticle  Grticle  Hrticle  Irticle" +
                    Repeat(" ", 7) + "►"},
        BarCase{"End", {kb::End}, 'L', kLastEight},
        BarCase{"EndThenHome", {kb::End, kb::Home}, 'A', kFirstEight + Repeat(" ", 7) + "►"},
        BarCase{"LeftWrapsToTheLast", {kb::Left}, 'L', kLastEight},
        BarCase{"EndThenLeftKeepsTheView", {kb::End, kb::Left}, 'K', kLastEight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WideBarScreen, AltLetterOfAHiddenTitleChoosesIt) {
    console.key(kb::AltLetter('K'));
    app.run();
    EXPECT_TRUE(app.received(cmFirstTitle + 10));
}

// A press on the right mark opens the bar and walks on, one title per
// report while held; the left mark walks back.
TEST_F(WideBarScreen, ThePressOnAMarkScrollsTheBar) {
    // The press and two pauses make three reports, each one step on from A: B, C, D. The release
    // adds none.
    console.mouseDown(79, 0).pause().pause().mouseUp(79, 0).then([&] {
        EXPECT_TRUE(bar->isSelected());
        EXPECT_EQ(lit(), 'D');
    });
    // Seven separate presses lead from D to K. The bar then shows D to K, with K as the last of
    // the eight titles.
    for (int i = 0; i < 7; ++i) console.mouseDown(79, 0).mouseUp(79, 0);
    console.then([&] { EXPECT_EQ(lit(), 'K'); })
        .mouseDown(0, 0)
        .mouseUp(0, 0)
        .then([&] {
            // J is already in view, so the step back leaves the bar starting at D, and the click
            // at column 4 falls on that title, item 3.
            EXPECT_EQ(lit(), 'J');
            EXPECT_EQ(trimmed(0),
                      "◄ Drticle  Erticle  Frticle  Grticle  Hrticle  Irticle  Jrticle  "
                      "Krticle" +
                          Repeat(" ", 7) + "►");
        })
        .click(4, 0);
    app.run();
    EXPECT_TRUE(app.received(cmFirstTitle + 3));
}

TEST(MenuBoxSize, IsTheWidestLinePlusSixByTheItemsPlusTwo) {
    Menu menu = FixtureMenu();
    // The widest line is Quitte with Alt-X: 6 + 2 + 5 = 13 columns, plus 6 gives 19; seven items
    // plus two frame rows give 9.
    EXPECT_EQ(MenuBoxSize(*menu.items[0].subMenu), (Point{19, 9}));
    Menu wide;
    wide.items.push_back(MakeSeparator("Un long titre de section"));
    // A separator's caption counts towards the width like an item's text: 24 letters and blanks
    // plus 6 make 30. An empty menu still gets its frame and margins, 6 by 2.
    EXPECT_EQ(MenuBoxSize(wide), (Point{30, 3}));
    EXPECT_EQ(MenuBoxSize(Menu{}), (Point{6, 2}));
}

TEST(MenuHotKeys, LetterAfterTheFirstTildeUpperCased) {
    EXPECT_EQ(HotKeyOf("~f~ichier"), 'F');
    EXPECT_EQ(HotKeyOf("C~o~pie"), 'O');
    // The hex escapes end at the tilde and at the closing quote, as neither is a hex digit. The
    // result has to be an unsigned value, because 0x90 in a signed char would compare as negative.
    EXPECT_EQ(HotKeyOf("~\x82~t\x82"), 0x90);  // é -> É
    EXPECT_EQ(HotKeyOf("Sans"), 0);
    // A tilde with nothing after it names no letter, so the result is 0, the same as for a caption
    // without a tilde.
    EXPECT_EQ(HotKeyOf("Fin~"), 0);
    EXPECT_EQ(AltKeyLetter(kb::AltX), 'X');
    // Ctrl with the same letter must not pass for Alt, or it would open a menu.
    EXPECT_EQ(AltKeyLetter(kb::CtrlLetter('X')), 0);
    EXPECT_EQ(AltKeyLetter(kb::F1), 0);
}

}  // namespace
}  // namespace vx
