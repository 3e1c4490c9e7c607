/*
 * Opens the calculator, the character table and the calendar by sending their commands to a real
 * ShellApp, then drives the windows with events. What the first two copy goes through the shared
 * clipboard editor and is read back by pasting it into a new text window. The clipboard and the
 * other editor hooks live outside the application, so the fixture installs them after building it
 * and clears them after destroying it.
 */
#include "shell/shell_accessories.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/shell_commands.h"
#include "editor/editor_query.h"
#include "editor/editor_window.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "toolkit/desktop.h"
#include "tools/ascii_table.h"
#include "tools/calculator_window.h"
#include "tools/calendar_window.h"

namespace vx {
namespace {

// The accessories opened by their commands in the shell, copying to the
// editor's clipboard.
struct ShellAccessoriesTest : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    ShellAccessoriesTest() {
        std::ofstream(dir.path() + "/TEST.MNU")
            << "Main MENU BEGIN POPUP \"&Prog\" BEGIN END END\n";
        ShellHooks hooks;
        // A fixed date, 3 January 2026, so that the calendar test does not depend on the day it
        // runs.
        hooks.timeOfDay = [] {
            LocalDateTime t;
            t.year = 2026;
            t.month = 1;
            t.day = 3;
            return t;
        };
        app = std::make_unique<ShellApp>(
            console, ScreenKind::Color,
            ShellPaths{dir.path() + "/TEST.MNU", dir.path() + "/", "TEST"}, settings,
            std::move(hooks));
        app->setTimeSource(console.clock());
        app->CompileMenu();
        InstallEditors(*app);
    }
    ~ShellAccessoriesTest() override {
        // The application goes first, so that its windows are destroyed while the editor hooks are
        // still in place. The three resets after it are needed because those hooks are global:
        // left set, they would carry over into the next test.
        app.reset();
        SetEditorQueries(nullptr);
        SetClipboardEditor(nullptr);
        EditorWindowEvents() = {};
    }
    template <class W>
    W* open(uint16_t command) {
        Event event = Event::command(evCommand, command);
        app->handleEvent(event);
        // The cast gives null when the current window is of another type or there is none, so a
        // test checks the result before using it.
        return dynamic_cast<W*>(app->desktop()->currentWindow());
    }
    void send(View* view, Event event) { view->handleEvent(event); }
    std::string pastedIntoANewText() {
        EditorWindow* editor = OpenEditorWindow({}, true);
        EXPECT_NE(editor, nullptr);
        // EXPECT_NE records the failure but goes on, and ASSERT_NE cannot be used in a function
        // that returns a value; this return keeps the null pointer from being used.
        if (!editor) return {};
        send(editor, Event::command(evCommand, cmEdPaste));
        return editor->editor->text().copy(0, editor->editor->textLength());
    }
};

TEST_F(ShellAccessoriesTest, TheCalculatorCopiesItsNumberForTheEditorToPaste) {
    auto* calculator = open<CalculatorWindow>(cmCalculator);
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->helpCtx, 1023);
    for (char c : std::string_view("12+26=")) send(calculator, Event::key(uint16_t(c)));
    send(calculator, Event::command(evCommand, cmEdCopy));
    // The number is copied with a blank in front, and the clipboard holds it as its selection,
    // which is what the paste then inserts.
    EXPECT_EQ(ClipboardEditor()->selectedText(), " 38");
    EXPECT_EQ(pastedIntoANewText(), " 38");
    EXPECT_EQ(console.beeps, 1);
}

// Exactly one byte, a control character too.
TEST_F(ShellAccessoriesTest, TheAsciiTableCopiesOneCharacter) {
    auto* table = open<AsciiTableWindow>(cmAsciiTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->helpCtx, 1025);
    // The low byte of the key code, 07, is the character the table moves to.
    send(table, Event::key(0x2207));  // Ctrl+G types character 7
    EXPECT_EQ(table->grid->currentChar, 7);
    send(table, Event::command(evCommand, cmEdCopy));
    EXPECT_EQ(pastedIntoANewText(), "\x07");
}

TEST_F(ShellAccessoriesTest, TheCalendarOpensOnTheShellsDate) {
    auto* calendar = open<CalendarWindow>(cmCalendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->helpCtx, 1027);
    EXPECT_EQ(calendar->view->year, 2026);
    EXPECT_EQ(calendar->view->month, 1);
    EXPECT_EQ(calendar->view->day, 3);
    // Several accessories may be open at once.
    EXPECT_NE(open<CalendarWindow>(cmCalendar), calendar);
}

}  // namespace
}  // namespace vx
