// The help windows in the shell application: a link to a text file opens
// it in an editor window, Ctrl+F4 in a help window goes to the bookmark
// instead of clearing the desktop, the viewer keeps the shell's last help
// context, Insert cycles the layouts with the menu bar and status line, and
// a copied topic pastes into an editor.
#include <gtest/gtest.h>

#include <fstream>

#include "common/shell_commands.h"
#include "editor/editor_window.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "help/help_compiler.h"
#include "help/hypertext_view.h"
#include "help/hypertext_window.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_views.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"

namespace vx {
namespace {

using test::ScreenConsole;

struct ShellHelp : ::testing::Test {
    // The height is a parameter so that a derived fixture can rerun the layouts on another screen;
    // TEST_F itself needs a default constructor.
    explicit ShellHelp(int rows = 25) : console(80, rows) {}

    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    void SetUp() override {
        std::ofstream(dir / "TEST.MNU") << "Main MENU BEGIN END\n";
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
        InstallEditors(*app);
    }
    // Compiles the source, writes it as AIDE.HLP and opens it at context 5000, so a topic in the
    // source must carry that number. A failed compile is only an EXPECT, because ASSERT cannot be
    // used in a function that returns a value; callers check the pointer, which is null if the
    // current window is no help window. A test that needs an AIDE.BMK writes it before this call.
    HypertextWindow* openHelp(const std::string& source) {
        const HelpCompileResult compiled = CompileHelpSource(source);
        EXPECT_TRUE(compiled.Ok());
        OpenHelpFile(dir.Write("AIDE.HLP", compiled.bytes), 5000);
        return dynamic_cast<HypertextWindow*>(app->desktop()->currentWindow());
    }
    // Queues a command that the app handles at that point of the script, directly and not through
    // the event queue. The number is captured by value because the step runs after this method has
    // returned.
    void command(uint16_t number) {
        console.then([this, number] {
            Event event = Event::command(evCommand, number);
            app->handleEvent(event);
        });
    }
    // Searches row by row, so a text that wraps onto a second row is not found.
    bool shown(const std::string& text) const {
        for (const std::string& row : console.rows())
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ShellHelp, ALinkToATextFileOpensItInAnEditor) {
    dir.Write("NOTES.TXT", "premiere ligne\r\n");
    // The link names F, and the .file entry gives F its path. It is the topic's one link, so Enter
    // alone follows it.
    HypertextWindow* window =
        openHelp(".topic A = 5000\n{Les notes:F}\n\n.file F\n" + (dir / "NOTES.TXT") + "\n");
    ASSERT_NE(window, nullptr);
    bool opened = false;
    console.key(kb::Enter).pause().then([&] { opened = shown("premiere ligne"); });
    app->run();
    EXPECT_TRUE(opened);
    // The one counted window is the editor; the help window opened before it is not in the count.
    EXPECT_EQ(app->documentWindowCount, 1);
}

TEST_F(ShellHelp, CtrlF4InAHelpWindowGoesToTheBookmarkAndClearsNothing) {
    // The window opens at 5000, topic A, so finding it at 7 can only come from the bookmark.
    dir.Write("AIDE.BMK", "BOOKMARK=7\r\n");
    HypertextWindow* window = openHelp(".topic A = 5000\nDebut\n\n.topic B = 7\nMarque\n");
    ASSERT_NE(window, nullptr);
    bool onBookmark = false, windowKept = false;
    console.then([&] {
        // Handled inside a script step, so the context and the current window are read at once,
        // before another event can change them.
        Event event = Event::command(evCommand, cmClearDesktop);
        app->handleEvent(event);
        onBookmark = window->viewer->currentContext() == 7;
        windowKept = app->desktop()->currentWindow() == window;
    });
    app->run();
    EXPECT_TRUE(onBookmark);
    EXPECT_TRUE(windowKept);
    EXPECT_EQ(settings.config.lastHelpContext, 7);
}

// What one layout looks like: the application's parts and the window's.
struct LayoutSeen {
    // Values are copied at the moment of the snapshot, since the next key changes the layout and
    // the checks run only after the script has ended.
    bool barVisible = false, statusVisible = false, shadow = false;
    Rect desktop, window, view;
    bool closeEnabled = false, zoomEnabled = false, resizeEnabled = false, copyEnabled = false;
    std::string top, bottom;  // the screen's first and last rows

    static LayoutSeen Of(ShellApp& app, HypertextWindow& window, const ScreenConsole& console) {
        LayoutSeen seen;
        seen.barVisible = app.menuBar()->getState(sfVisible);
        seen.statusVisible = app.statusLine()->getState(sfVisible);
        seen.shadow = window.getState(sfShadow);
        seen.desktop = app.desktop()->getBounds();
        seen.window = window.getBounds();
        seen.view = window.viewer->getBounds();
        // Enabled commands are state of the View class, not of one window, so they must be read
        // while the window under test is current.
        seen.closeEnabled = View::commandEnabled(cmClose);
        seen.zoomEnabled = View::commandEnabled(cmZoom);
        seen.resizeEnabled = View::commandEnabled(cmResize);
        seen.copyEnabled = View::commandEnabled(cmEdCopy);
        seen.top = console.row(0);
        seen.bottom = console.row(console.height() - 1);
        return seen;
    }
};

constexpr char kLayoutTopic[] = ".topic A = 5000\nPremiere ligne du sujet\n";

TEST_F(ShellHelp, InsertCyclesTheThreeLayouts) {
    HypertextWindow* window = openHelp(kLayoutTopic);
    ASSERT_NE(window, nullptr);
    std::vector<LayoutSeen> seen;
    const auto note = [&] { seen.push_back(LayoutSeen::Of(*app, *window, console)); };
    console.pause().then(note);
    for (int i = 0; i < 3; ++i) console.key(kb::Ins).pause().then(note);
    app->run();
    ASSERT_EQ(seen.size(), 4u);

    const LayoutSeen& normal = seen[0];
    EXPECT_TRUE(normal.barVisible && normal.statusVisible);
    EXPECT_EQ(normal.desktop, Rect(0, 1, 80, 24));
    EXPECT_TRUE(normal.closeEnabled && normal.zoomEnabled && normal.resizeEnabled);

    // Full screen: the window over the whole screen, framed, no shadow.
    const LayoutSeen& full = seen[1];
    EXPECT_FALSE(full.barVisible || full.statusVisible);
    EXPECT_EQ(full.desktop, Rect(0, 0, 80, 25));
    EXPECT_EQ(full.window, Rect(0, 0, 80, 25));
    EXPECT_EQ(full.view, Rect(2, 1, 78, 24));
    EXPECT_FALSE(full.shadow);
    EXPECT_NE(full.top.find("AIDE.HLP"), std::string::npos) << full.top;
    EXPECT_EQ(full.bottom.rfind("╚▌ ! │ ? │", 0), 0u) << full.bottom;
    EXPECT_TRUE(full.closeEnabled && full.zoomEnabled && full.resizeEnabled);

    // Text only: the topic from the first cell, no frame, the frame's commands off.
    const LayoutSeen& text = seen[2];
    EXPECT_EQ(text.view, Rect(0, 0, 80, 25));
    EXPECT_EQ(text.top.rfind("Premiere ligne du sujet ", 0), 0u) << text.top;
    EXPECT_EQ(text.bottom, std::string(80, ' '));
    EXPECT_FALSE(text.closeEnabled || text.zoomEnabled || text.resizeEnabled);
    EXPECT_TRUE(text.copyEnabled);

    const LayoutSeen& back = seen[3];
    EXPECT_TRUE(back.barVisible && back.statusVisible);
    EXPECT_EQ(back.desktop, Rect(0, 1, 80, 24));
    EXPECT_EQ(back.window, Rect(0, 0, 80, 23));
    EXPECT_EQ(back.view, Rect(2, 1, 78, 22));
    EXPECT_EQ(back.view, normal.view);
    EXPECT_EQ(back.top, normal.top);
    EXPECT_EQ(back.bottom, normal.bottom);
    EXPECT_TRUE(back.closeEnabled && back.zoomEnabled && back.resizeEnabled);
}

// The clock shares the bar's row: it goes with the bar and comes back with it.
TEST_F(ShellHelp, TheClockGoesWithTheBarInTheFullScreenLayout) {
    // Replaces the menu file that SetUp() wrote; the app knows nothing of /CLOCK until
    // CompileMenu() reads the new text.
    std::ofstream(dir / "TEST.MNU")
        << "IDRUN BEGIN\necho\nEND\nMain MENU BEGIN MENUITEM \"&Run\", IDRUN END\n"
           "STRINGTABLE BEGIN IDRUN \"Lance\" /CLOCK END\n";
    app->CompileMenu();
    HypertextWindow* window = openHelp(kLayoutTopic);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> tops;
    const auto note = [&] { tops.push_back(console.rows()[0]); };
    console.pause().then(note);
    for (int i = 0; i < 3; ++i) console.key(kb::Ins).pause().then(note);
    app->run();
    ASSERT_EQ(tops.size(), 4u);
    // A colon stands for the clock. The file name must be absent too, or a window title in the top
    // row could pass for the bar.
    const auto clockShown = [](const std::string& row) {
        return row.find(':') != std::string::npos && row.find("AIDE.HLP") == std::string::npos;
    };
    EXPECT_TRUE(clockShown(tops[0])) << tops[0];
    EXPECT_NE(tops[1].find("AIDE.HLP"), std::string::npos) << tops[1];
    EXPECT_EQ(tops[1].find(':'), std::string::npos)
        << "the clock drew over the window: " << tops[1];
    // The topic's own text has no colon, so one in this row could come only from the clock.
    EXPECT_EQ(tops[2].find(':'), std::string::npos) << tops[2];
    EXPECT_TRUE(clockShown(tops[3])) << tops[3];
}

// A smaller window is zoomed first; dragging it in the full-screen layout,
// or closing it, brings the menu bar and status line back.
TEST_F(ShellHelp, DraggingOrClosingLeavesTheFullScreenLayout) {
    // The SIZE line gives the window bounds smaller than the desktop, so the first snapshot shows
    // that Insert enlarges it to the whole screen.
    dir.Write("AIDE.BMK", "BOOKMARK=0\r\nPALETTE=0\r\nSIZE=10 5 60 15\r\n");
    HypertextWindow* window = openHelp(kLayoutTopic);
    ASSERT_NE(window, nullptr);
    std::vector<LayoutSeen> seen;
    const auto note = [&] { seen.push_back(LayoutSeen::Of(*app, *window, console)); };
    console.key(kb::Ins).pause().then(note);
    // In full screen the window's title row is screen row 0, so the drag starts there and pulls
    // the window down two rows.
    console.mouseDown(30, 0).mouseMove(31, 2).mouseUp(31, 2).pause().then(note);
    // After the drag the cycle starts afresh: one press gives full screen, not text only.
    console.key(kb::Ins).pause().then(note);  // full screen again
    console.key(kb::Esc).pause().then([&] {
        // Esc has destroyed the window by now, so LayoutSeen::Of() would read a dead pointer. Only
        // the application's parts are filled in; the other fields keep their defaults.
        seen.push_back({});
        seen.back().barVisible = app->menuBar()->getState(sfVisible);
        seen.back().statusVisible = app->statusLine()->getState(sfVisible);
        seen.back().desktop = app->desktop()->getBounds();
    });
    app->run();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].window, Rect(0, 0, 80, 25));
    EXPECT_FALSE(seen[0].barVisible);
    EXPECT_TRUE(seen[1].barVisible && seen[1].statusVisible);
    EXPECT_EQ(seen[1].desktop, Rect(0, 1, 80, 24));
    EXPECT_FALSE(seen[2].barVisible);
    EXPECT_TRUE(seen[3].barVisible && seen[3].statusVisible);
    EXPECT_EQ(seen[3].desktop, Rect(0, 1, 80, 24));
    EXPECT_EQ(app->desktop()->currentWindow(), nullptr);
}

// A menu reloaded meanwhile (a value a help topic stored, say) does not
// bring the bar and status line back over the full-screen window.
TEST_F(ShellHelp, AReloadedMenuKeepsTheFullScreenLayout) {
    HypertextWindow* window = openHelp(kLayoutTopic);
    ASSERT_NE(window, nullptr);
    LayoutSeen seen;
    console.key(kb::Ins).pause();
    // Must come after Insert and before the snapshot: the reload has to meet a bar and status line
    // that are already hidden.
    command(cmReloadMenu);
    console.pause().then([&] { seen = LayoutSeen::Of(*app, *window, console); });
    app->run();
    EXPECT_FALSE(seen.barVisible || seen.statusVisible);
    EXPECT_EQ(seen.desktop, Rect(0, 0, 80, 25));
    EXPECT_NE(seen.top.find("AIDE.HLP"), std::string::npos) << seen.top;
}

struct ShellHelp24 : ShellHelp {
    ShellHelp24() : ShellHelp(24) {}
};

// Esc still closes the text-only window, whose frame's commands are off.
TEST_F(ShellHelp24, OnA24RowScreenTheLayoutsTakeTheScreenItHas) {
    HypertextWindow* window = openHelp(kLayoutTopic);
    ASSERT_NE(window, nullptr);
    std::vector<LayoutSeen> seen;
    const auto note = [&] { seen.push_back(LayoutSeen::Of(*app, *window, console)); };
    for (int i = 0; i < 2; ++i) console.key(kb::Ins).pause().then(note);
    console.key(kb::Esc).pause();
    app->run();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].desktop, Rect(0, 0, 80, 24));
    EXPECT_EQ(seen[0].view, Rect(2, 1, 78, 23));
    EXPECT_EQ(seen[1].view, Rect(0, 0, 80, 24));
    EXPECT_EQ(seen[1].top.rfind("Premiere ligne du sujet ", 0), 0u) << seen[1].top;
    EXPECT_FALSE(seen[1].closeEnabled || seen[1].zoomEnabled || seen[1].resizeEnabled);
    EXPECT_EQ(app->desktop()->currentWindow(), nullptr);
    EXPECT_EQ(app->desktop()->getBounds(), Rect(0, 1, 80, 23));
    EXPECT_TRUE(app->menuBar()->getState(sfVisible) && app->statusLine()->getState(sfVisible));
}

// The F1 help is no window of the desktop, yet it copies and prints.
TEST_F(ShellHelp, TheF1HelpWindowTakesCopyAndPrint) {
    const HelpCompileResult compiled = CompileHelpSource(kLayoutTopic);
    ASSERT_TRUE(compiled.Ok());
    const std::string file = dir.Write("AIDE.HLP", compiled.bytes);
    bool copy = false, print = false, shownModal = false;
    // RunHelpWindow() returns only when the window closes, so the steps queued below run inside
    // this one. The flag gets its value after Esc, while the two commands are read with the window
    // still open.
    console.then([&] { shownModal = RunHelpWindow(file, 5000); });
    console.pause().then([&] {
        copy = View::commandEnabled(cmEdCopy);
        print = View::commandEnabled(cmPrintWindow);
    });
    console.key(kb::Esc);
    app->run();
    EXPECT_TRUE(shownModal);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(print);
}

// While the F1 help runs full screen, a box it raises shows above it and
// takes the keys, and a file link ends the help's run to show its window.
TEST_F(ShellHelp, TheF1HelpShowsItsBoxesAboveAndLeavesForAFileLink) {
    dir.Write("NOTES.TXT", "premiere ligne\r\n");
    const HelpCompileResult compiled = CompileHelpSource(
        ".topic A = 5000\n{Les notes:F}\n\n.file F\n" + (dir / "NOTES.TXT") + "\n");
    ASSERT_TRUE(compiled.Ok());
    const std::string file = dir.Write("AIDE.HLP", compiled.bytes);
    bool boxShown = false, boxFocused = false, boxGone = false, helpEnded = false;
    EditorWindow* editor = nullptr;
    console.then([&] {
        RunHelpWindow(file, 5000);
        helpEnded = true;
    });
    // Ctrl+F4, as the shell's status line turns it into a command.
    console.then([&] { app->putEvent(Event::command(evCommand, cmClearDesktop)); });
    console.pause().then([&] {
        boxShown = shown("Pas de marque-page d");
        const View* focused = app.get();
        while (const auto* group = dynamic_cast<const Group*>(focused)) {
            if (!group->current) break;
            focused = group->current;
        }
        boxFocused = dynamic_cast<const Button*>(focused) != nullptr;
    });
    console.key(kb::Enter).pause().then([&] { boxGone = !shown("Pas de marque-page d"); });
    console.key(kb::Enter).pause().then(
        [&] { editor = dynamic_cast<EditorWindow*>(app->desktop()->currentWindow()); });
    console.type("X").pause();
    app->run();
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(boxFocused);
    EXPECT_TRUE(boxGone);
    EXPECT_TRUE(helpEnded);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->editor->text().copy(0, 5), "Xprem");
}

// The clipboard is the editor's: what the copy put there pastes into an
// editor window as the topic's plain text.
TEST_F(ShellHelp, ACopiedTopicPastesIntoAnEditor) {
    HypertextWindow* window = openHelp(".topic A = 5000\n~Titre~\n\n Ligne fixe\n  deux blancs\n");
    ASSERT_NE(window, nullptr);
    EditorWindow* editor = nullptr;
    // The order counts: the copy acts on the help window while that is current, and the paste on
    // the editor opened in between. Nothing is selected, so the whole topic is copied.
    command(cmEdCopy);
    console.then([&] { editor = OpenEditorWindow({}, true); });
    command(cmEdPaste);
    app->run();
    ASSERT_NE(editor, nullptr);
    const TextStore& text = editor->editor->text();
    // The tildes around the title are gone, the single leading blank is dropped while the two
    // blanks stay, and each line ends in CR LF.
    EXPECT_EQ(text.copy(0, text.size()), "Titre\r\n\r\nLigne fixe\r\n  deux blancs\r\n");
}

}  // namespace
}  // namespace vx
