#include "shell/shell_editors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_query.h"
#include "editor/editor_window.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "toolkit/desktop.h"
#include "tools/text_viewer_window.h"

namespace vx {
namespace {

struct ShellEditorsTest : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    ShellEditorsTest() {
        std::ofstream(menuPath()) << "Main MENU BEGIN POPUP \"&Prog\" BEGIN END END\n";
        app = std::make_unique<ShellApp>(
            console, ScreenKind::Color, ShellPaths{menuPath(), dir.path() + "/", "TEST"}, settings);
        app->setTimeSource(console.clock());
        app->CompileMenu();
        InstallEditors(*app);
    }
    ~ShellEditorsTest() override {
        app.reset();
        SetEditorQueries(nullptr);
        SetClipboardEditor(nullptr);
        EditorWindowEvents() = {};
    }
    std::string menuPath() const { return dir.path() + "/TEST.MNU"; }
    EditorWindow* front() const {
        return dynamic_cast<EditorWindow*>(app->desktop()->currentWindow());
    }
};

TEST_F(ShellEditorsTest, ALineNumberPlacesTheCursorAndWindowsAreCounted) {
    EXPECT_EQ(app->documentWindowCount, 0);  // the clipboard does not count
    std::string text;
    for (int i = 1; i <= 50; ++i) text += "ligne " + std::to_string(i) + "\r\n";
    dir.Write("notes.txt", text);
    OpenFileForEditing(dir / "notes.txt 30", {});
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(app->documentWindowCount, 1);
    EXPECT_EQ(front()->number, 1);
    EXPECT_EQ(front()->editor->cursorCell().y, 29);
    EXPECT_EQ(front()->editor->topLeft().y, 29);

    // Viewers count among the document windows and open at the line too.
    OpenFileForEditing(dir / "notes.txt 20 /NOEDIT", {.viewOnly = true});
    auto* viewer = dynamic_cast<TextViewerWindow*>(app->desktop()->currentWindow());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->number, 2);
    EXPECT_EQ(app->documentWindowCount, 2);
    EXPECT_EQ(viewer->viewer->delta().y, 19u);
    // The viewer goes first, which makes the editor current again for front().
    app->desktop()->destroy(viewer);
    EXPECT_EQ(app->documentWindowCount, 1);
    app->desktop()->destroy(front());
    EXPECT_EQ(app->documentWindowCount, 0);
}

// A modal window (a VIEW before a return to the menu) runs until Esc and is
// gone afterwards, the count with it.
TEST_F(ShellEditorsTest, AModalWindowIsGoneOnceItsRunEnds) {
    dir.Write("notes.txt", "un\r\ndeux\r\n");
    for (const bool viewOnly : {true, false}) {
        // Queued beforehand, as a modal open returns only when its window closes.
        console.key(kb::Esc);
        OpenFileForEditing(dir / "notes.txt", {.viewOnly = viewOnly, .modal = true});
        EXPECT_EQ(app->documentWindowCount, 0) << viewOnly;
        EXPECT_EQ(app->desktop()->currentWindow(), nullptr) << viewOnly;
    }
}

// Closing the menu file's window asks for a reload, whatever case names it;
// closing another window afterwards does not cancel it.
TEST_F(ShellEditorsTest, TheMenuFilesWindowAsksForAReloadThatOthersKeep) {
    dir.Write("autre.txt", "x");
    OpenFileForEditing(dir / "test.mnu", {});
    EditorWindow* menu = front();
    ASSERT_NE(menu, nullptr);
    OpenFileForEditing(dir / "autre.txt", {});
    EditorWindow* other = front();
    ASSERT_NE(other, menu);
    EXPECT_FALSE(app->menuFileEdited);
    app->desktop()->destroy(menu);
    EXPECT_TRUE(app->menuFileEdited);
    // Closed last on purpose: a flag set anew from each closing window's name would turn false
    // here.
    app->desktop()->destroy(other);
    EXPECT_TRUE(app->menuFileEdited);
}

// A file beyond what the editor holds is refused by its size, before a byte
// is read (a sparse file: nothing to read would be cheap, but the editor
// would wait for the whole of it), and no window is left behind.
TEST_F(ShellEditorsTest, AFileTooLargeToEditIsRefusedBeforeItIsRead) {
    const std::string path = dir / "huge.txt";
    {
        std::ofstream(path) << "";
        ASSERT_EQ(::truncate(path.c_str(), off_t(2) << 30), 0);
    }
    std::vector<std::string> boxes;
    for (int i = 0; i < 2; ++i) {
        console.pause()
            .then([&] {
                std::string shown;
                for (const std::string& row : console.rows()) shown += row + "\n";
                boxes.push_back(shown);
            })
            .key(kb::Enter);
    }
    OpenFileForEditing(path, {});
    EXPECT_EQ(front(), nullptr);
    EXPECT_EQ(app->documentWindowCount, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Mémoire insuffisante"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("/NOEDIT"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("Création de l'éditeur impossible"), std::string::npos) << boxes[1];
}

}  // namespace
}  // namespace vx
