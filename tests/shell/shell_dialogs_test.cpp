// The boxes the shell application opens: syntax errors of the menu file,
// the about box and the default field character.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "catalogue/message_catalogue.h"
#include "common/shared_config.h"
#include "common/shell_commands.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "shell/shared_config_edits.h"
#include "shell/shell_app.h"

namespace vx {
namespace {

using test::ScreenConsole;

// Each test scripts a modal box on a simulated console: it calls start(), queues pauses, callbacks
// and keys, then makes the call that opens the box. That call blocks until the script closes the
// box, so the closing key has to be queued beforehand and the checks come after it returns.
// Callbacks queued behind a pause copy the screen while the box is still up. The application is
// declared last and so destroyed first, while the console and settings it was given still exist.
struct ShellDialogs : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    // Writes the menu file but does not compile it; a test that needs the menu compiled calls
    // CompileMenu() itself.
    void start(const std::string& menuText) {
        std::ofstream(dir / "TEST.MNU") << menuText;
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
    }
    std::string screen() const {
        std::string text;
        for (const std::string& row : console.rows()) text += row + "\n";
        return text;
    }
    // The screen while the next box is open, then the keys that close it.
    std::string capture(uint16_t closeKey) {
        std::string shown;
        console.pause().then([&] { shown = screen(); });
        console.key(closeKey);
        return shown;
    }
    HostPath sharedConfig() const { return HostPath{dir / "VELKORIX.CFG"}; }
    // Reads the file again on each call, so the checks see what reached the disk.
    uint8_t storedFieldChar() const { return LoadSharedConfig(sharedConfig()).record.FieldChar(); }
};

TEST_F(ShellDialogs, SyntaxErrorsShowAnErrorBoxWithTheLine) {
    // The comma before IDB is missing and neither BEGIN has its END.
    start("Main MENU\nBEGIN\n  POPUP \"&A\"\n  BEGIN\n    MENUITEM \"&B\" IDB\n");
    std::string shown;
    console.pause().then([&] { shown = screen(); });
    console.key(kb::Enter);  // OK
    // Appended to the first capture, so the searches below accept a text from either screen.
    console.pause().then([&] { shown += screen(); });
    console.key(kb::Enter);
    app->CompileMenu();
    // Catalogue texts are in code page 437 while the captured rows are UTF-8, hence the conversion
    // before searching.
    EXPECT_NE(shown.find(Cp437ToUtf8(CatalogueText(295))), std::string::npos) << shown;  // "Erreur"
    EXPECT_NE(shown.find("Ligne"), std::string::npos) << shown;
    EXPECT_NE(shown.find("attendu"), std::string::npos) << shown;
    EXPECT_NE(shown.find("OK"), std::string::npos) << shown;
}

TEST_F(ShellDialogs, AboutBoxShowsBothTextsAndACentredButton) {
    start("Main MENU BEGIN END\n");
    std::vector<std::string> rows;
    console.pause().then([&] { rows = console.rows(); });
    console.key(kb::Enter);
    app->ShowAbout();
    ASSERT_EQ(rows.size(), 25u);
    // 50 x 16 centred on the 80 x 25 screen: columns 15-64, rows 4-19.
    EXPECT_NE(rows[4].find(Cp437ToUtf8(CatalogueText(125))), std::string::npos) << rows[4];
    EXPECT_NE(rows[4 + 5].find("Module de Syst"), std::string::npos) << rows[9];
    // Screen rows 15 and 16 are joined, so each label may stand on either.
    const std::string memory = rows[4 + 11] + rows[4 + 12];
    EXPECT_NE(memory.find("moire totale:"), std::string::npos) << memory;
    EXPECT_NE(memory.find("Block maximum:"), std::string::npos) << memory;
    // A 12-column button centred in 50 columns starts at (50 - 12) / 2 = 19, so screen column 34,
    // on row 17.
    const std::string button = console.text(15 + 19, 4 + 13, 12);
    EXPECT_NE(button.find("OK"), std::string::npos) << button;
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(ShellDialogs, FieldCharacterIsStoredAndAnEmptyAnswerKeepsIt) {
    start("Main MENU BEGIN END\n");
    SharedConfig record;
    // These two fields are set first to show that storing a new field character leaves the rest of
    // the record intact.
    ASSERT_EQ(record.SetDataDirectory("D:\\DONNEES"), FieldStoreResult::Stored);
    record.SetTextColour(0x1E);
    ASSERT_TRUE(SaveSharedConfig(sharedConfig(), record).Ok());

    uint16_t context = 0;
    std::string shown;
    console.pause().then([&] {
        context = app->helpContext();
        shown = screen();
    });
    // Backspace clears the character already in the line, so that "#" replaces it.
    console.key(kb::Back).type("#").key(kb::Enter);
    EditFieldChar(sharedConfig());
    EXPECT_EQ(context, 1029);
    EXPECT_EQ(app->helpContext(), 0);
    EXPECT_NE(shown.find(Cp437ToUtf8(CatalogueText(173))), std::string::npos) << shown;
    EXPECT_EQ(storedFieldChar(), '#');
    const SharedConfig after = LoadSharedConfig(sharedConfig()).record;
    EXPECT_EQ(after.DataDirectory(), "D:\\DONNEES");
    EXPECT_EQ(after.TextColour(), 0x1E);

    // No reset in between: this case and the next start from the "#" stored above.
    console.key(kb::Back).key(kb::Enter);  // empty answer
    EditFieldChar(sharedConfig());
    EXPECT_EQ(storedFieldChar(), '#');

    console.key(kb::Back).type("x").key(kb::Esc);  // cancelled
    EditFieldChar(sharedConfig());
    EXPECT_EQ(storedFieldChar(), '#');
}

TEST_F(ShellDialogs, FieldCharacterThatCannotBeWrittenShowsMessage175) {
    start("Main MENU BEGIN END\n");
    std::string shown;
    // The first Enter accepts the dialog, the second closes the message that follows the failed
    // write.
    console.key(kb::Back).type("x").key(kb::Enter);
    console.pause().then([&] { shown = screen(); });
    console.key(kb::Enter);
    // The directory "missing" is never created: there is no record to load, which still lets the
    // dialog open, but saving fails.
    EditFieldChar(HostPath{dir / "missing/VELKORIX.CFG"});
    EXPECT_NE(shown.find("VELKORIX.CFG n'est pas un"), std::string::npos) << shown;
    EXPECT_TRUE(console.scriptDone());
}

// A record that exists but cannot be read (a FIFO here, which must not
// block either) is said, and nothing is asked or written over it.
TEST_F(ShellDialogs, AnUnreadableRecordIsReportedAndNotEdited) {
    start("Main MENU BEGIN END\n");
    // Opening a FIFO for reading normally waits for a writer, and none comes here. Mode 0600 rules
    // out permissions as the cause.
    ASSERT_EQ(mkfifo((dir / "VELKORIX.CFG").c_str(), 0600), 0);
    const std::string shown = capture(kb::Enter);
    EditFieldChar(sharedConfig());
    EXPECT_NE(shown.find("VELKORIX.CFG ne peut pas"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ordinaire"), std::string::npos) << shown;
    // The prompt for the character must not appear in place of the report.
    EXPECT_EQ(shown.find(Cp437ToUtf8(CatalogueText(173))), std::string::npos) << shown;
    EXPECT_TRUE(console.scriptDone());
}

// A parameter value may be a path: its line scrolls, and OK keeps all of it.
TEST_F(ShellDialogs, ParameterValuesAreNeverCut) {
    start("Main MENU BEGIN END\n");
    // 5 + 150 + 17 = 172 characters, more than twice the screen's width, with a space in the name.
    const std::string path = "/srv/" + std::string(150, 'd') + "/enquete 2026.rec";
    console.pause().then([&] { app->putEvent(Event::command(evCommand, cmParamSetup)); });
    // Tab moves from the first value to the second, which is params[1].
    console.pause().key(kb::Tab).type(path).key(kb::Enter);
    console.pause().then([&] { app->putEvent(Event::command(evCommand, cmQuit)); });
    app->run();
    EXPECT_EQ(settings.params[1].value, path);
}

TEST_F(ShellDialogs, TheFieldCharacterCommandOpensTheDialog) {
    start("Main MENU BEGIN END\n");
    bool asked = false;
    console.pause().then([&] { app->putEvent(Event::command(evCommand, cmFieldChar)); });
    console.pause().then(
        [&] { asked = screen().find(Cp437ToUtf8(CatalogueText(173))) != std::string::npos; });
    // Esc leaves the dialog without storing anything.
    console.key(kb::Esc);
    app->run();
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace vx
