// Big letters and field templates from an editor window of the shell, as a
// user reaches them: Alt+F9 and Alt+F8 (the Édition menu's entries) on an
// 80 x 25 screen. The shapes are the test's own, not the build's font.
#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/big_letter_glyphs.h"
#include "editor/editor_query.h"
#include "editor/editor_window.h"
#include "editor/text_editor.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "toolkit/desktop.h"

namespace vx {
namespace {

struct ShellBigLetters : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;
    EditorWindow* window = nullptr;

    ShellBigLetters() {
        std::ofstream(dir / "TEST.MNU") << "Main MENU BEGIN MENUE END\n";
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
        app->CompileMenu();
        InstallEditors(*app);
        app->bigLetters() = BigLetters(&testing::TestGlyphs());
        window = OpenEditorWindow("", true);
    }
    ~ShellBigLetters() override {
        app.reset();
        SetEditorQueries(nullptr);
        SetClipboardEditor(nullptr);
        EditorWindowEvents() = {};
        EditorDialogs() = {};
    }
    // Types `keys` into the shell after `command` key, then records the
    // screen rows of the editor window; the shell then quits without saving.
    std::vector<std::string> run(uint16_t commandKey, const std::function<void()>& keys) {
        std::vector<std::string> rows;
        console.pause().key(commandKey);
        keys();
        console.pause().then([&] { rows = console.rows(); });
        console.then([&] { app->putEvent(Event::command(evCommand, cmQuit)); });
        console.pause().type("n");
        app->run();
        EXPECT_TRUE(console.scriptDone());
        return rows;
    }
    std::string text() const {
        return window->editor->text().copy(0, window->editor->textLength());
    }
};

// The first `count` text rows of the editor window (from screen row 2),
// screen columns 1 to `right`.
std::vector<std::string> TextRows(const std::vector<std::string>& screen, int count,
                                  int right = 17) {
    std::vector<std::string> rows;
    for (int y = 2; y < 2 + count; ++y) rows.push_back(test::Cells(screen[size_t(y)], 1, right));
    return rows;
}

TEST_F(ShellBigLetters, AltF9InsertsAbInTheLargeFontAtTheCursor) {
    const std::vector<std::string> screen =
        run(kb::AltFunctionKey(9), [&] { console.type("AB").key(kb::Enter); });
    ASSERT_EQ(screen.size(), 25u);
    const std::vector<std::string> expected = {
        "  ██    ████████", " █  █   ████████", "█    █  ████████", "██████  ████████",
        "█    █  ████████", "█    █  ████████", "█    █  ████████", "        ████████",
    };
    EXPECT_EQ(TextRows(screen, 8), expected);
    // Eight lines of 79 characters and CR LF, the cursor after them, nothing selected.
    const std::string inserted = text();
    ASSERT_EQ(inserted.size(), 8u * 81u);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(inserted.substr(size_t(row * 81 + 79), 2), "\r\n") << row;
    EXPECT_EQ(window->editor->cursorPos(), inserted.size());
    EXPECT_FALSE(window->editor->selectionNonEmpty());
}

TEST_F(ShellBigLetters, TheMediumFontAccentsAndACodeWithoutShape) {
    // é, then ü (no shape), then A; the medium font by its hot key.
    const std::vector<std::string> screen = run(kb::AltFunctionKey(9), [&] {
        console
            .type(
                "\x82\x81"
                "A")
            .key(kb::AltLetter('M'))
            .key(kb::Enter);
    });
    ASSERT_EQ(screen.size(), 25u);
    // é: two corner pixels over a full square, the acute over columns 0-2;
    // ü blank; the A in half blocks, seven columns of eight.
    const std::vector<std::string> expected = {
        "▀▀▀▄▄▄▄          ▄▀▀▄   ", "███████         █▄▄▄▄█  ", "███████         █    █  ",
        "███████         ▀    ▀  ", "                        ",
    };
    EXPECT_EQ(TextRows(screen, 5, 25), expected);
    EXPECT_EQ(text().size(), 8u * 81u) << "the medium font still inserts eight lines";
    EXPECT_EQ(text().substr(8, 8), "        ") << "ü has no shape";
}

TEST_F(ShellBigLetters, AltF8InsertsASizedFieldTemplate) {
    run(kb::AltFunctionKey(8), [&] {
        console.key(kb::Down).key(kb::Down).key(kb::Down).key(kb::Enter);
        console.type("3").key(kb::Enter).type("2").key(kb::Enter);
    });
    EXPECT_EQ(text(), "###.##");
    EXPECT_FALSE(window->editor->selectionNonEmpty());
}

}  // namespace
}  // namespace vx
