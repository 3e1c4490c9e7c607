// The menu's screen picture in the shell: read at start with live values,
// replaced by a menu that has its own, re-created behind the windows when
// its editor closes, and said when it cannot be read.
#include "shell/shell_screen_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "catalogue/host_texts.h"
#include "common/slot_store.h"
#include "editor/editor_query.h"
#include "editor/editor_window.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/host_system.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_run_host.h"
#include "toolkit/desktop.h"
#include "tools/screen_background.h"

namespace vx {
namespace {

const char kMenu[] =
    "Main MENU BEGIN POPUP \"&Prog\" BEGIN MENUITEM \"&Autre\", Second END END\n"
    "Second MENU BEGIN POPUP \"&Retour\" BEGIN MENUITEM \"&Main\", Main END END\n";

// Bar installations look for a menu's picture in the current directory.
class InDirectory {
  public:
    explicit InDirectory(const std::string& path) : previous_(CurrentHostDirectory()) {
        EXPECT_TRUE(ChangeDirectory(path));
    }
    ~InDirectory() { ChangeHostDirectory(previous_); }

  private:
    HostPath previous_;
};

struct ShellPicture : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    InDirectory here{dir.path()};
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    ~ShellPicture() override {
        app.reset();
        SetEditorQueries(nullptr);
        SetClipboardEditor(nullptr);
        EditorWindowEvents() = {};
        ::unsetenv("VX_PICTURE_CITY");
    }
    void start() {
        std::ofstream(dir / "TEST.MNU") << kMenu;
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
        app->CompileMenu();
        InstallEditors(*app);
    }
    std::string shown(int row, int width) {
        app->refresh();
        return console.text(0, row, width);
    }
    void install(const char* name) {
        auto* menu = dynamic_cast<MenuDefinition*>(app->tables().definitions.FindDefinition(name));
        ASSERT_NE(menu, nullptr) << name;
        app->InstallMenuBar(*menu);
    }
};

TEST_F(ShellPicture, TheStartPictureShowsLiveValuesButNeverThePassword) {
    ::setenv("VX_PICTURE_CITY", "Lyon", 1);
    settings.globals[1] = "Enquete 7";
    settings.config.menuPassword = "secret";
    dir.Write("TEST.SCR",
              "Etude : %G1          |\r\nVille : %VX_PICTURE_CITY%      |\r\nMot : %PASSWORD\r\n");
    start();
    // Overlay: a value covers the reference and as many characters after it.
    EXPECT_EQ(shown(1, 19), "Etude : Enquete 7 |");
    EXPECT_EQ(shown(2, 15), "Ville : Lyon  |");
    EXPECT_EQ(shown(3, 15), "Mot : %PASSWORD");

    // A stored value redraws the picture with it.
    StoreSlotValue(settings.globals[1], "Enquete 8", false, app->runner());
    EXPECT_EQ(shown(1, 19), "Etude : Enquete 8 |");
}

// A reload (a parameter shown in a caption changed, say) redraws the
// picture with the new value.
TEST_F(ShellPicture, AReloadRedrawsThePictureWithNewValues) {
    dir.Write("TEST.SCR", "Param : %P1       |\r\n");
    start();
    EXPECT_EQ(shown(1, 16), "Param :        |");
    settings.params[1].value = "Lyon";
    app->ReloadMenu();
    EXPECT_EQ(shown(1, 16), "Param : Lyon   |");
}

TEST_F(ShellPicture, AMenuWithItsOwnPictureReplacesTheShownOne) {
    dir.Write("TEST.SCR", "depart\r\n");
    dir.Write("second.scr", "second\r\n");
    start();
    EXPECT_EQ(shown(1, 6), "depart");
    EXPECT_EQ(app->screenPicture().currentMenuName(), "Main");

    install("SECOND");
    EXPECT_EQ(shown(1, 6), "second");
    EXPECT_EQ(app->screenPicture().currentMenuName(), "Second");
    // Main has no picture of its own: the shown one stays.
    install("MAIN");
    EXPECT_EQ(shown(1, 6), "second");
}

// The picture's editor closes while another window is open: the new
// picture goes behind it, not over it.
TEST_F(ShellPicture, AnEditedPictureIsRecreatedBehindTheWindows) {
    dir.Write("TEST.SCR", "avant\r\n");
    dir.Write("notes.txt", "notes\r\n");
    start();
    OpenFileForEditing(dir / "notes.txt", {});
    View* notes = app->desktop()->currentWindow();
    ASSERT_NE(notes, nullptr);
    notes->locate(Rect(20, 5, 60, 15));
    OpenFileForEditing(dir / "TEST.SCR", {});
    View* editor = app->desktop()->currentWindow();
    ASSERT_NE(editor, notes);
    dir.Write("TEST.SCR", std::string(80, '#') + "\r\n" + std::string(80, '#') + "\r\n" +
                              std::string(80, '#') + "\r\n" + std::string(80, '#') + "\r\n" +
                              std::string(80, '#') + "\r\n" + std::string(80, '#') + "\r\n" +
                              std::string(80, '#') + "\r\n");
    app->desktop()->destroy(editor);

    ASSERT_NE(dynamic_cast<ScreenBackground*>(app->desktop()->background()), nullptr);
    EXPECT_EQ(app->desktop()->views().back(), app->desktop()->background());
    EXPECT_EQ(app->desktop()->currentWindow(), notes);
    app->refresh();
    EXPECT_EQ(console.text(0, 1, 20), std::string(20, '#'));
    // The window's top frame row (screen row 6) covers the picture.
    EXPECT_EQ(console.text(0, 6, 20), std::string(20, '#'));
    EXPECT_EQ(console.text(20, 6, 1), "╔");
    EXPECT_NE(console.text(30, 7, 5), "#####");
}

// A FIFO planted under the name neither blocks the start nor goes unsaid.
TEST_F(ShellPicture, AnUnreadablePictureIsSaidAndThePlainBackgroundStays) {
    ASSERT_EQ(::mkfifo((dir / "TEST.SCR").c_str(), 0600), 0);
    std::string box;
    console.pause().then([&] {
        for (const std::string& row : console.rows()) box += row + "\n";
    });
    console.key(kb::Enter);
    start();
    EXPECT_NE(box.find("TEST.SCR ne peut pas"), std::string::npos) << box;
    EXPECT_NE(box.find("ordinaire"), std::string::npos) << box;
    EXPECT_EQ(dynamic_cast<ScreenBackground*>(app->desktop()->background()), nullptr);
    EXPECT_EQ(shown(1, 3), "░░░");
}

TEST_F(ShellPicture, NoPictureFileLeavesThePatternSilently) {
    start();
    EXPECT_EQ(dynamic_cast<ScreenBackground*>(app->desktop()->background()), nullptr);
    EXPECT_EQ(shown(1, 3), "░░░");
    EXPECT_TRUE(console.scriptDone());
}

// `make run` copies examples/ whole: the demo's picture lies beside its menu.
TEST(DemoPicture, TheDemoMenuShowsItsPicture) {
    testing::ScopedCatalogue catalogue;
    test::ScreenConsole console;
    ShellSettings settings;
    settings.globals[3] = "Lyon";
    const std::string examples = VX_SOURCE_DIR "/examples/";
    ShellApp app(console, ScreenKind::Color, ShellPaths{examples + "DEMO.MNU", examples, "DEMO"},
                 settings);
    app.refresh(true);
    std::string screen;
    for (const std::string& row : console.rows()) screen += row + "\n";
    EXPECT_NE(screen.find("Velkorix Shell : le menu de démonstration"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("Ville de l'enquête (G3)  Lyon"), std::string::npos) << screen;
    EXPECT_TRUE(console.scriptDone());
}

}  // namespace
}  // namespace vx
