// The help windows in the shell application: a link to a text file opens
// it in an editor window, Ctrl+F4 in a help window goes to the bookmark
// instead of clearing the desktop, and the viewer keeps the shell's last
// help context.
#include <gtest/gtest.h>

#include <fstream>

#include "common/shell_commands.h"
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
#include "toolkit/desktop.h"

namespace vx {
namespace {

using test::ScreenConsole;

struct ShellHelp : ::testing::Test {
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
    HypertextWindow* openHelp(const std::string& source) {
        const HelpCompileResult compiled = CompileHelpSource(source);
        EXPECT_TRUE(compiled.Ok());
        OpenHelpFile(dir.Write("AIDE.HLP", compiled.bytes), 5000);
        return dynamic_cast<HypertextWindow*>(app->desktop()->currentWindow());
    }
    bool shown(const std::string& text) const {
        for (const std::string& row : console.rows())
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ShellHelp, ALinkToATextFileOpensItInAnEditor) {
    dir.Write("NOTES.TXT", "premiere ligne\r\n");
    HypertextWindow* window =
        openHelp(".topic A = 5000\n{Les notes:F}\n\n.file F\n" + (dir / "NOTES.TXT") + "\n");
    ASSERT_NE(window, nullptr);
    bool opened = false;
    console.key(kb::Enter).pause().then([&] { opened = shown("premiere ligne"); });
    app->run();
    EXPECT_TRUE(opened);
    EXPECT_EQ(app->documentWindowCount, 1);
}

TEST_F(ShellHelp, CtrlF4InAHelpWindowGoesToTheBookmarkAndClearsNothing) {
    dir.Write("AIDE.BMK", "BOOKMARK=7\r\n");
    HypertextWindow* window = openHelp(".topic A = 5000\nDebut\n\n.topic B = 7\nMarque\n");
    ASSERT_NE(window, nullptr);
    bool onBookmark = false, windowKept = false;
    console.then([&] {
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

}  // namespace
}  // namespace vx
