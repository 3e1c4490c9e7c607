// Search in the viewer at 80 x 25, through the shell: Ctrl+Q F asks with
// the editors' find dialog, Ctrl+L finds the next one, message 281 says
// when there is none; the file is larger than one read and than the part
// indexed before the first screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_query.h"
#include "editor/editor_window.h"
#include "editor/search_options.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "toolkit/desktop.h"
#include "tools/text_viewer_window.h"

namespace vx {
namespace {

// The viewer's inside: rows 2-22, columns 1-78.
constexpr int kTop = 2, kLeft = 1;
constexpr int kLines = 40000;  // about 1 MB

std::string Line(int n) {
    if (n == 25000) return "ligne 25000 :\taiguille au milieu";
    if (n == 25001) return "ligne 25001 : aiguilles, aiguille";
    if (n == kLines) return "AIGUILLE en dernier";
    return "ligne " + std::to_string(n) + " : texte ordinaire";
}

struct ViewerSearch : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    ViewerSearch() {
        std::ofstream(dir.path() + "/TEST.MNU")
            << "Main MENU BEGIN POPUP \"&Prog\" BEGIN END END\n";
        app = std::make_unique<ShellApp>(
            console, ScreenKind::Color,
            ShellPaths{dir.path() + "/TEST.MNU", dir.path() + "/", "TEST"}, settings);
        app->setTimeSource(console.clock());
        app->CompileMenu();
        InstallEditors(*app);
        std::string text;
        for (int n = 1; n <= kLines; ++n) text += Line(n) + "\n";
        dir.Write("journal.txt", text);
        EditorSearchSettings() = {};
        OpenFileForEditing(dir / "journal.txt /NOEDIT", {.viewOnly = true});
        window = dynamic_cast<TextViewerWindow*>(app->desktop()->currentWindow());
    }
    ~ViewerSearch() override {
        app.reset();
        SetEditorQueries(nullptr);
        SetClipboardEditor(nullptr);
        EditorWindowEvents() = {};
        EditorSearchSettings() = {};
    }

    // The screen as the script reaches this point, kept for afterwards.
    void keepScreen() {
        console.then([this] {
            std::string shown;
            for (const std::string& row : console.rows()) shown += row + "\n";
            screens.push_back(shown);
        });
    }
    std::string row(int r) const { return console.row(kTop + r); }
    // The cells of the first row shown in the match's colour, as a string.
    std::string highlighted(int r) const {
        std::string cells;
        const uint8_t text = console.attrAt(kLeft + 77, kTop + r);
        for (int x = 0; x < 78; ++x)
            if (console.attrAt(kLeft + x, kTop + r) != text)
                cells += test::Cells(console.row(kTop + r), kLeft + x, kLeft + x + 1);
        return cells;
    }
    void findOnce(const std::string& text) {
        console.key(kb::CtrlLetter('Q')).type("f").pause();
        keepScreen();
        console.type(text).key(kb::Enter).pause();
    }

    TextViewerWindow* window = nullptr;
    std::vector<std::string> screens;
};

TEST_F(ViewerSearch, FindsForwardsTheNextOneAndSaysWhenThereIsNone) {
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->viewer->text()->indexed());
    findOnce("aiguille");
    std::string first, firstMatch;
    console.then([&] {
        first = row(0);
        firstMatch = highlighted(0);
    });
    // The next ones: later on the next line, past "aiguilles", then the last
    // line, whatever its case.
    std::vector<std::pair<std::string, std::string>> next;
    for (int i = 0; i < 3; ++i) {
        console.key(kb::CtrlLetter('L')).pause().then([&] {
            const uint64_t line = window->viewer->match()->line;
            next.emplace_back(console.row(kTop + int(line - window->viewer->delta().y)),
                              std::to_string(window->viewer->match()->column));
        });
    }
    console.key(kb::CtrlLetter('L')).pause();
    keepScreen();
    console.key(kb::Enter).pause();
    app->run();

    ASSERT_EQ(screens.size(), 2u);
    EXPECT_NE(screens[0].find("Recherche de texte"), std::string::npos) << screens[0];
    EXPECT_NE(first.find("ligne 25000 :        aiguille au milieu"), std::string::npos) << first;
    EXPECT_EQ(firstMatch, "aiguille");
    EXPECT_EQ(window->viewer->delta().x, 0u);
    ASSERT_EQ(next.size(), 3u);
    EXPECT_NE(next[0].first.find("ligne 25001"), std::string::npos) << next[0].first;
    EXPECT_EQ(next[0].second, "14");  // "aiguilles"
    EXPECT_EQ(next[1].second, "25");  // ", aiguille"
    EXPECT_NE(next[2].first.find("AIGUILLE en dernier"), std::string::npos) << next[2].first;
    EXPECT_NE(screens[1].find("Chaîne \"aiguille\" non trouvée"), std::string::npos) << screens[1];
    // The last match stays on show after the box.
    EXPECT_EQ(window->viewer->match()->line, uint64_t(kLines - 1));
}

// Whole words and case, set in the dialog, and the text kept for the editors.
TEST_F(ViewerSearch, TheDialogsOptionsHoldAndItsTextIsTheEditorsToo) {
    ASSERT_NE(window, nullptr);
    console.key(kb::CtrlLetter('Q')).type("F").pause();
    // Case (Alt+letter of the first box would depend on the catalogue): Tab
    // to the boxes, Space ticks "case", Down then Space ticks "whole words".
    console.type("AIGUILLE").key(kb::Tab).type(" ").key(kb::Down).type(" ").key(kb::Enter).pause();
    app->run();
    ASSERT_TRUE(window->viewer->match().has_value());
    EXPECT_EQ(window->viewer->match()->line, uint64_t(kLines - 1));
    EXPECT_EQ(EditorSearchSettings().findText, "AIGUILLE");
    EXPECT_EQ(EditorSearchSettings().options & (soCaseSensitive | soWholeWords),
              soCaseSensitive | soWholeWords);
}

// Esc in the dialog searches nothing; command 82 asks as Ctrl+Q F does, and
// the two commands are on while a viewer is the active window.
TEST_F(ViewerSearch, TheFindCommandAsksAndEscSearchesNothing) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(View::commandEnabled(cmEdFind));
    EXPECT_TRUE(View::commandEnabled(cmEdSearchAgain));
    console.then([&] { app->putEvent(Event::command(evCommand, cmEdFind)); }).pause();
    keepScreen();
    console.type("aiguille").key(kb::Esc).pause();
    app->run();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0].find("Recherche de texte"), std::string::npos) << screens[0];
    EXPECT_FALSE(window->viewer->match().has_value());
    EXPECT_EQ(window->viewer->delta().y, 0u);
    app->desktop()->destroy(window);
    EXPECT_FALSE(View::commandEnabled(cmEdFind));
    EXPECT_FALSE(View::commandEnabled(cmEdSearchAgain));
}

}  // namespace
}  // namespace vx
