// The printer setup dialog: its screen, what OK stores and applies, a
// printer definition file in place of the codes, and Cancel.
#include "shell/printer_setup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/shell_commands.h"
#include "editor/editor_window.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "toolkit/desktop.h"

namespace vx {
namespace {

using test::ScreenConsole;

// Runs the dialog inside a whole application fed by a scripted console. Members are destroyed in
// reverse order, so app goes first, while the console, settings and directory it was built with
// still exist.
struct PrinterSetupDialog : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    PrinterSetupDialog() {
        std::ofstream(dir / "TEST.MNU") << "Main MENU BEGIN END\n";
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
    }
    // Ctrl+F5 through the application, as the menus and the status line send it.
    void run() {
        // handleEvent returns only when the dialog has closed, so a test queues its keys first and
        // then calls run(); what it reads afterwards is what the dialog left.
        Event event = Event::command(evCommand, cmPrinterSetup);
        app->handleEvent(event);
    }
};

TEST_F(PrinterSetupDialog, ShowsTheSettingsAt80By25) {
    // Ports count from 0, so 2 marks LPT3.
    settings.config.printerPort = 2;
    settings.config.autoIndent = 1;
    // Five characters of text, a backslash then 027E, not an escape byte: the field shows the
    // codes in this written form.
    settings.config.printerInit = "\\027E";
    std::vector<std::string> rows;
    uint16_t context = 0;
    // The screen must be copied from inside the script, while the dialog is open; once run()
    // returns, the dialog is gone. The Esc queued after the callback closes it.
    console.pause().then([&] {
        rows = console.rows();
        context = app->helpContext();
    });
    console.key(kb::Esc);
    run();
    ASSERT_EQ(rows.size(), 25u);
    // 40 x 15 centred in the desktop (rows 1-23): columns 20-59, rows 5-19.
    const std::vector<std::string> expected = {
        "╔═[■]═══════ Configuration ════════════╗", "║                                      ║",
        "║  Initialisation de l'imprimante      ║", "║  \\027E                               ║",
        "║                                      ║", "║ Sortie imprimante     ( ) LPT1       ║",
        "║                       ( ) LPT2       ║", "║                       (•) LPT3       ║",
        "║                                      ║", "║ Options  [X] Autoindentation         ║",
        "║          [ ] Pavage vertical         ║", "║                                      ║",
        "║       OK    ▄           Annule  ▄    ║", "║     ▀▀▀▀▀▀▀▀▀           ▀▀▀▀▀▀▀▀▀    ║",
        "╚══════════════════════════════════════╝",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(console.text(20, int(5 + i), 40), expected[i]) << "row " << 5 + i;
    EXPECT_EQ(context, kPrinterSetupHelpContext);
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(PrinterSetupDialog, OkStoresTheSettingsAndAppliesThemAtOnce) {
    auto* editor = new EditorWindow(app->desktop()->getExtent(), {});
    app->desktop()->insert(editor);
    // Asserted off beforehand, so that finding it on after OK shows that the setting reached an
    // editor already open.
    ASSERT_FALSE(editor->editor->autoIndent);
    // Each text follows a byte holding its length: 6 for PRTDEF, 5 for the codes \027E.
    dir.Write("LASER.PRN", "\x06PRTDEF\x05\\027E");
    // LPT2, both boxes, and the definition file's name for the codes.
    // (Alt+A is the Annule button's, as in the original.)
    console.key(kb::AltLetter('S')).key(kb::Down);
    // Tab moves from the ports to the option boxes, where Space checks the first; Alt+P checks the
    // second by its letter.
    console.key(kb::Tab).key(kb::Space).key(kb::AltLetter('P'));
    // The name is typed in small letters while the file is LASER.PRN, and it is still found:
    // printerInit ends up holding the codes from the file, not its name.
    console.key(kb::AltLetter('I')).type(dir / "laser.prn").key(kb::Enter);
    run();
    EXPECT_TRUE(console.scriptDone());
    const ShellConfig& config = settings.config;
    EXPECT_EQ(config.printerPort, 1);
    EXPECT_EQ(config.printerDevice, "LPT2");
    EXPECT_EQ(config.autoIndent, 1);
    EXPECT_EQ(config.tiling, 1);
    EXPECT_EQ(config.printerInit, "\\027E");
    EXPECT_TRUE(app->desktop()->tileColumnsFirst);
    EXPECT_TRUE(editor->editor->autoIndent);

    // The next opening shows the codes; a file that is no definition stays typed.
    const std::string text = dir.Write("NOTES.TXT", "\x06PRTDEX");
    std::string shown;
    // The field's text begins at column 23 of row 8: the box's left edge is column 20, and the
    // field is on its fourth row.
    console.pause().then([&] { shown = console.text(23, 8, 34); });
    console.key(kb::AltLetter('I')).type(text).key(kb::Enter);
    run();
    EXPECT_EQ(shown.substr(0, 5), "\\027E");
    EXPECT_EQ(config.printerInit, text);
}

TEST_F(PrinterSetupDialog, CancelChangesNothingNotEvenTheTiling) {
    const ShellConfig before = settings.config;
    console.key(kb::AltLetter('S')).key(kb::Down).key(kb::AltLetter('P')).key(kb::Esc);
    run();
    EXPECT_EQ(settings.config, before);
    EXPECT_FALSE(app->desktop()->tileColumnsFirst);
}

// "Pavage vertical" unchecked (0) tiles two texts one above the other;
// checked (1), side by side.
TEST_F(PrinterSetupDialog, TheTilingBoxChoosesVerticalTiling) {
    auto* first = new EditorWindow(app->desktop()->getExtent(), {});
    auto* second = new EditorWindow(app->desktop()->getExtent(), {});
    app->desktop()->insert(first);
    app->desktop()->insert(second);
    const auto tile = [&] {
        Event event = Event::command(evCommand, cmTile);
        app->handleEvent(event);
        // The window inserted last is listed first because tiling gives it the first place, at the
        // top or on the left.
        return std::vector<Rect>{second->getBounds(), first->getBounds()};
    };
    // Right and bottom edges are exclusive: the 23 rows split into 11 and 12, the odd one going to
    // the lower window.
    EXPECT_EQ(tile(), (std::vector<Rect>{Rect(0, 0, 80, 11), Rect(0, 11, 80, 23)}));
    console.key(kb::AltLetter('P')).key(kb::Enter);
    run();
    ASSERT_EQ(settings.config.tiling, 1);
    EXPECT_EQ(tile(), (std::vector<Rect>{Rect(0, 0, 40, 23), Rect(40, 0, 80, 23)}));
}

}  // namespace
}  // namespace vx
