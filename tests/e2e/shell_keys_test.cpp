// The shell typed at as a user types: the bar open at start, submenus,
// hints that follow the highlighted item, and the three ways to quit.
#include "exec_session.h"
#include "harness/case_names.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;
using e2e::kF1;
using e2e::kF10;
using e2e::kRight;

using e2e::ShellRun;

constexpr char kDown[] = "\x1b[B";
constexpr char kLeft[] = "\x1b[D";
constexpr char kEscZero[] =
    "\x1b"
    "0";  // the fallback for F10

TEST(ShellKeys, ArrowsAndEnterOpenSubmenusAndTheHintFollows) {
    ShellRun run;
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();

    run->type("\r");
    ASSERT_TRUE(run.waitForText("Liste des fichiers")) << run->screenText();
    EXPECT_TRUE(run.waitForText("Affiche la liste des fichiers")) << run.statusLine();
    run->type(kDown);
    ASSERT_TRUE(run.waitForText("Affiche la date du jour")) << run->screenText();
    EXPECT_EQ(run.statusLine().find("Affiche la liste"), std::string::npos);
    run->type(kDown);
    ASSERT_TRUE(run.waitForTextGone("Affiche la date du jour")) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForText("Profond")) << run->screenText();

    // Right leaves the submenus for the next title's box, Left comes back.
    run->type(kRight);
    ASSERT_TRUE(run.waitForText("Nouveau fichier")) << run->screenText();
    EXPECT_TRUE(run.waitForTextGone("Profond")) << run->screenText();
    run->type(kLeft);
    ASSERT_TRUE(run.waitForText("Liste des fichiers")) << run->screenText();
    EXPECT_TRUE(run.waitForTextGone("Nouveau fichier")) << run->screenText();
    // A lone Esc, once its delay has passed, closes the box; the bar stays open.
    run->type("\x1b");
    ASSERT_TRUE(run.waitForTextGone("Liste des fichiers")) << run->screenText();
    EXPECT_TRUE(run.waitForOpenBar()) << run->screenText();

    run->type(kAltX);
    run.expectCleanExit();
}

// F1 in an open menu shows its box there (no help file here): the box
// answers Return, and while it shows the status line drops the item's hint.
TEST(ShellKeys, TheHelpBoxOfAnOpenMenuAnswersReturn) {
    constexpr char kNoHelp[] = "Impossible d'ouvrir le fichier";
    constexpr char kHint[] = "Affiche la liste des fichiers";
    ShellRun run;
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForText(kHint)) << run->screenText();
    run->type(kF1);
    ASSERT_TRUE(run.waitForText(kNoHelp)) << run->screenText();
    EXPECT_EQ(run.statusLine().find(kHint), std::string::npos) << run.statusLine();
    run->type("\r");
    ASSERT_TRUE(run.waitForTextGone(kNoHelp)) << run->screenText();
    EXPECT_TRUE(run.waitForText(kHint)) << run.statusLine();
    EXPECT_NE(run->screenText().find("Liste des fichiers"), std::string::npos);
    run->type(kAltX);
    run.expectCleanExit();
}

// F1 from the pop-up menu of a double right click, which runs modally as
// well: the built-in item's topic opens from ORK_HELP.HLP beside the
// program, Esc closes it and the pop-up menu stays open.
TEST(ShellKeys, HelpFromThePopupMenuClosesBackToIt) {
    constexpr char kHelpTitle[] = "ORK_HELP.HLP";
    constexpr char kRightClick[] = "\x1b[<2;41;13M\x1b[<2;41;13m";
    ShellRun run;
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type(std::string(kRightClick) + kRightClick);
    ASSERT_TRUE(run.waitForText("Nouveau fichier")) << run->screenText();
    run->type(kF1);
    ASSERT_TRUE(run.waitForText(kHelpTitle)) << run->screenText();
    run->type("\x1b");
    ASSERT_TRUE(run.waitForTextGone(kHelpTitle)) << run->screenText();
    // The help window's frame may go before the menu under it is drawn again.
    EXPECT_TRUE(run.waitForText("Nouveau fichier")) << run->screenText();
    run->type("\x1b");
    ASSERT_TRUE(run.waitForTextGone("Nouveau fichier")) << run->screenText();
    run->type(kAltX);
    run.expectCleanExit();
}

struct QuitCase {
    const char* name;
    const char* keys;
    int columns = 80, rows = 25;
    bool fromABox = false;  // with the first title's box open
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class ShellQuits : public ::testing::TestWithParam<QuitCase> {};

TEST_P(ShellQuits, WithTheBarOpenAndWriteTheDefaultConfiguration) {
    const QuitCase c = GetParam();
    ShellRun run("E2E.MNU", c.columns, c.rows);
    ASSERT_TRUE(run.session);
    if (c.columns < 80 || c.rows < 23) {
        // Only the notice shows, and the keys still quit.
        ASSERT_TRUE(run.waitForText("Fenêtre trop petite")) << run->screenText();
        EXPECT_EQ(run->screenText().find("Programmes"), std::string::npos);
        run->type(c.keys);
        run.expectCleanExit();
        return;
    }
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    EXPECT_NE(run.statusLine().find("F10-Quitte"), std::string::npos) << run.statusLine();
    if (c.fromABox) {
        run->type("\r");
        ASSERT_TRUE(run.waitForText("Liste des fichiers")) << run->screenText();
    }
    run->type(c.keys);
    run.expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Keys, ShellQuits,
                         ::testing::Values(QuitCase{"F10", kF10}, QuitCase{"AltX", kAltX},
                                           QuitCase{"EscZero", kEscZero},
                                           QuitCase{"AltXModifyOtherKeys", "\x1b[27;3;120~"},
                                           QuitCase{"F10FromABox", kF10, 80, 25, true},
                                           QuitCase{"AltXFromABox", kAltX, 80, 25, true},
                                           QuitCase{"EscZeroFromABox", kEscZero, 80, 25, true},
                                           QuitCase{"F10At80x24", kF10, 80, 24},
                                           QuitCase{"AltXAt60x20", kAltX, 60, 20},
                                           QuitCase{"F10At60x20", kF10, 60, 20},
                                           QuitCase{"EscZeroAt79x25", kEscZero, 79, 25},
                                           QuitCase{"AltXAt80x22", kAltX, 80, 22}),
                         testing::PrintedName());

// What `make run` shows: the demonstration menu's main bar and its clock.
TEST(ShellKeys, TheDemoMenuStartsOnItsMainBar) {
    ShellRun run(std::string(VX_SOURCE_DIR) + "/examples/DEMO.MNU");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    EXPECT_NE(run->row(0).find("Fichier  Programmes  Réglages"), std::string::npos) << run->row(0);
    EXPECT_NE(run->row(0).find(':', 70), std::string::npos) << run->row(0);  // hh:mm
    run->type(kF10);
    run.expectCleanExit();
}

// Typed while the shell starts, before its first frame: nothing is lost.
TEST(ShellKeys, KeysTypedBeforeTheFirstFrameStillCount) {
    ShellRun run;
    ASSERT_TRUE(run.session);
    run->type(kF10);
    run.expectCleanExit();
}

// The bar's shortcuts reach the shell whatever view has the focus: Ctrl+Ins
// copies the character of the ASCII table (which takes keys of its own),
// and Shift+Ins pastes it into a new text.
TEST(ShellKeys, ShortcutsOfTheBarComeBeforeTheFocusedAccessory) {
    constexpr char kMenu[] =
        "Principal MENU\nBEGIN\n"
        "  POPUP \"&Programmes\"\n  BEGIN\n    MENUITEM \"Table A&SCII\", IDASCII\n  END\n"
        "  MENUF\n  MENUE\nEND\n";
    ShellRun run("", 80, 25, {}, [&](const testing::TempDir& dir) { dir.Write("E2E.MNU", kMenu); });
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForText("Table ASCII")) << run->screenText();
    run->type("s");
    ASSERT_TRUE(run.waitForText("Signe:")) << run->screenText();
    run->type("Q");
    ASSERT_TRUE(run.waitForText("Decimal:  81")) << run->screenText();
    run->type("\x1b[2;5~");  // Ctrl+Ins
    run->type("\x1bOQ");     // F2: a new text
    ASSERT_TRUE(run.waitForText("Sans titre")) << run->screenText();
    run->type("\x1b[2;2~");  // Shift+Ins
    ASSERT_TRUE(
        run->waitUntil([&] { return run->row(2).find("║Q") != std::string::npos; }, e2e::kWaitMs))
        << run->screenText();
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// F12 shows the terminal's normal screen, where a command printed, until a
// key is pressed; that key does nothing else.
TEST(ShellKeys, F12ShowsWhatTheLastProgramPrintedUntilAKey) {
    testing::TempDir dir;
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDECHO", {"echo SORTIE-DU-PROGRAMME"}}}));
    e2e::ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell.WaitRunEnded([&] { return true; })) << shell->screenText();
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("SORTIE-DU-PROGRAMME"), std::string::npos);

    shell->type("\x1b[24~");  // F12
    ASSERT_TRUE(shell->waitForText("SORTIE-DU-PROGRAMME", e2e::kWaitMs)) << shell->screenText();
    EXPECT_FALSE(shell->modes().alternateScreen);
    EXPECT_EQ(shell->screenText().find("Programmes"), std::string::npos);

    shell->type("\r");  // used up by F12: it opens no box
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_TRUE(shell->modes().alternateScreen);
    EXPECT_EQ(shell->screenText().find("SORTIE-DU-PROGRAMME"), std::string::npos);
    shell->pump(200);
    EXPECT_EQ(shell->screenText().find("IDECHO"), std::string::npos) << shell->screenText();

    shell->type(kAltX);
    const std::optional<int> status = shell->waitExit(e2e::kWaitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace vx
