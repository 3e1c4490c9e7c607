// The field-colour command on VELKORIX.CFG: the defaults when there is no
// file, the read-modify-write of the four colours, cancel, a file that
// cannot be written, and the form a screen without colours gets.
#include <gtest/gtest.h>

#include <filesystem>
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

// Fixed cell positions: a change to the dialog's layout or placement has to be followed here, or
// the attribute of another cell is read.
constexpr int kSampleX = 14, kSampleY = 13;  // the dialog's sample line on screen

// The app is made by start() rather than a constructor so that a test can choose the screen kind.
// It must be called before a dialog is opened.
struct FieldColours : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    void start(ScreenKind kind = ScreenKind::Color) {
        std::ofstream(dir / "TEST.MNU") << "Main MENU BEGIN END\n";
        app = std::make_unique<ShellApp>(
            console, kind, ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"}, settings);
        app->setTimeSource(console.clock());
    }
    // Nothing creates this file in advance, so a test begins without a configuration until it
    // saves one.
    HostPath file() const { return HostPath{dir / "VELKORIX.CFG"}; }
    // Rows are joined with line breaks, so a searched text is found only if it lies whole within
    // one row.
    std::string screen() const {
        std::string text;
        for (const std::string& row : console.rows()) text += row + "\n";
        return text;
    }
};

TEST_F(FieldColours, WithoutAFileOkWritesTheDefaults) {
    start();
    uint16_t context = 0;
    // The help context is read while the dialog is open, since it must be back at 0 once
    // EditFieldColours returns.
    console.pause().then([&] { context = app->helpContext(); });
    console.key(kb::Enter);
    EditFieldColours(file());
    EXPECT_EQ(context, 1028);
    EXPECT_EQ(app->helpContext(), 0);
    const SharedConfigLoad load = LoadSharedConfig(file());
    ASSERT_TRUE(load.opened);
    EXPECT_EQ(load.record, SharedConfig());
    // The literal values pin the defaults themselves; the comparison with SharedConfig() alone
    // would still pass if they changed.
    EXPECT_EQ(load.record.TextColour(), 14);
    EXPECT_EQ(load.record.EntryColour(), 15);
    EXPECT_EQ(load.record.BackgroundNumber(), 0);
    EXPECT_EQ(load.record.SearchColour(), 0x70);
}

// Blue for "Fond" stores colour number 1; the dialog shows it again as blue
// on blue; the other fields of the record stay.
TEST_F(FieldColours, TheBackgroundIsStoredAsAColourNumberAndTheRestIsKept) {
    start();
    SharedConfig record;
    ASSERT_EQ(record.SetDataDirectory("D:\\DONNEES"), FieldStoreResult::Stored);
    record.SetFieldChar('#');
    ASSERT_TRUE(SaveSharedConfig(file(), record).Ok());
    // Three Downs move from the first entry to the background, Tab goes to the colours, and Right
    // steps from number 0 to 1 before Enter accepts.
    console.key(kb::Down).key(kb::Down).key(kb::Down).key(kb::Tab).key(kb::Right).key(kb::Enter);
    EditFieldColours(file());
    const SharedConfig after = LoadSharedConfig(file()).record;
    EXPECT_EQ(after.BackgroundNumber(), 1);
    EXPECT_EQ(after.DataDirectory(), "D:\\DONNEES");
    EXPECT_EQ(after.FieldChar(), '#');
    // Still 14 on black: the new background is kept as its own number and not merged into the text
    // attribute.
    EXPECT_EQ(after.TextColour(), 0x0E);

    // The second run reads the saved file again. In 0x11 both the background and the foreground
    // half are 1, and the initial 0 makes a step that never ran fail.
    uint8_t shown = 0;
    console.key(kb::Down).key(kb::Down).key(kb::Down);
    console.then([&] { shown = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Esc);
    EditFieldColours(file());
    EXPECT_EQ(shown, 0x11);
}

TEST_F(FieldColours, CancelWritesNothing) {
    start();
    // A colour is changed before Esc, so there is something to discard; the absent file shows that
    // not even the defaults were saved.
    console.key(kb::Tab).key(kb::Right).key(kb::Esc);
    EditFieldColours(file());
    EXPECT_FALSE(std::filesystem::exists(file().value));
}

TEST_F(FieldColours, ARecordThatCannotBeWrittenShowsMessage175) {
    start();
    std::string shown;
    // The first Enter accepts the dialog, the save fails because the directory "missing" was never
    // made, and the last Enter closes the message box. The screen has to be captured between the
    // two.
    console.key(kb::Enter);
    console.pause().then([&] { shown = screen(); });
    console.key(kb::Enter);
    EditFieldColours(HostPath{dir / "missing/VELKORIX.CFG"});
    EXPECT_NE(shown.find("VELKORIX.CFG n'est pas un"), std::string::npos) << shown;
    // Shows that the last Enter was consumed, so the message box really waited for a key.
    EXPECT_TRUE(console.scriptDone());
}

// NO_COLOR or VELKORIX_SCREEN=bw give a black-and-white screen: the
// attribute buttons stand in for the swatches.
TEST_F(FieldColours, ABlackAndWhiteScreenGetsTheMonochromeForm) {
    start(ScreenKind::BlackWhite);
    std::string shown;
    console.pause().then([&] { shown = screen(); });
    // No Down comes before Tab, so the list stays on its first entry, the text colour, which is
    // why TextColour is checked for 0x70, black on light grey.
    console.key(kb::Tab).key(kb::Down).key(kb::Down).key(kb::Down).key(kb::Enter);  // Inversé
    EditFieldColours(file());
    EXPECT_NE(shown.find("( ) Normal"), std::string::npos) << shown;
    // The run of full blocks stands for the colour swatches, which this form must not draw.
    EXPECT_EQ(shown.find("████"), std::string::npos) << shown;
    EXPECT_EQ(LoadSharedConfig(file()).record.TextColour(), 0x70);
}

TEST_F(FieldColours, TheShellRunsTheCommand) {
    start();
    std::string shown;
    console.pause().then([&] { shown = screen(); });
    console.key(kb::Esc);
    Event command = Event::command(evCommand, cmFieldColours);
    app->handleEvent(command);
    // Catalogue texts are in code page 437 and the captured rows in UTF-8, so the title is
    // converted before the search.
    EXPECT_NE(shown.find(Cp437ToUtf8(CatalogueText(259))), std::string::npos) << shown;
}

}  // namespace
}  // namespace vx
