// The help viewer in the real shell: F1 on an item opens its topic (the
// menu's own help file for a user item, ORK_HELP.HLP beside the program for
// a built-in one), Tab and Return follow a link, Esc closes; a bookmark
// outlives the shell and HELP file /BKM opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exec_session.h"
#include "harness/temp_dir.h"
#include "help/help_compiler.h"

namespace vx {
namespace {

constexpr int kWait = 10000;
constexpr char kF1[] = "\x1bOP";
constexpr char kAltX[] = "\x1bx";
constexpr char kEsc[] = "\x1b";
constexpr char kCtrlF4[] = "\x1b[1;5S";
const std::string kDemoHelp = std::string(VX_BINARY_DIR) + "/examples/DEMO.HLP";
const std::string kDemoMenu = std::string(VX_SOURCE_DIR) + "/examples/DEMO.MNU";
constexpr char kListTopic[] = "Affiche la liste des fichiers";
constexpr char kPauseTopic[] = "attend une touche (PAUSE)";

TEST(HelpViewer, F1OnADemoItemAndOnTheCalculatorOpensTheirTopics) {
    testing::TempDir dir;
    std::filesystem::copy_file(kDemoMenu, dir / e2e::kMenuName);
    std::filesystem::copy_file(kDemoHelp, dir / "E2E.HLP");
    e2e::ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell->waitForText("Programmes", kWait)) << shell->screenText();
    shell->type("\x1bp");
    ASSERT_TRUE(shell->waitForText("Liste des fichiers", kWait)) << shell->screenText();
    shell->type(kF1);
    ASSERT_TRUE(shell->waitForText(kListTopic, kWait)) << shell->screenText();
    EXPECT_NE(shell->screenText().find("E2E.HLP"), std::string::npos) << shell->screenText();
    shell->type("\t\t\r");  // round the two links to the first: Liste avec pause
    ASSERT_TRUE(shell->waitForText(kPauseTopic, kWait)) << shell->screenText();
    shell->type(kEsc);
    ASSERT_TRUE(shell->waitForTextGone(kPauseTopic, kWait)) << shell->screenText();

    // The Outils bar, its Accessoires menu, the calculator's item.
    shell->type("o");
    ASSERT_TRUE(shell->waitForText("Accessoires", kWait)) << shell->screenText();
    shell->type(
        "\x1b"
        "a");
    ASSERT_TRUE(shell->waitForText("Calculette", kWait)) << shell->screenText();
    shell->type(kF1);
    ASSERT_TRUE(shell->waitForText("ORK_HELP.HLP", kWait)) << shell->screenText();
    EXPECT_NE(shell->screenText().find("(Alt-F2)"), std::string::npos) << shell->screenText();
    shell->type(kEsc);
    ASSERT_TRUE(shell->waitForTextGone("ORK_HELP.HLP", kWait)) << shell->screenText();
    shell->type(kAltX);
    EXPECT_TRUE(shell->waitExit(kWait).has_value()) << shell->screenText();
}

TEST(HelpViewer, ABookmarkOutlivesTheShellAndHelpBkmOpensIt) {
    testing::TempDir dir;
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDAIDE", {"HELP DEMO.HLP"}},
                                                 {"IDMARQUE", {"HELP DEMO.HLP /BKM"}}}));
    std::filesystem::copy_file(kDemoHelp, dir / "DEMO.HLP");
    {
        e2e::ExecShell shell(dir.path());
        ASSERT_TRUE(shell);
        ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
        shell.Choose('a');
        ASSERT_TRUE(shell->waitForText("Aide du menu de d", kWait)) << shell->screenText();
        shell->type("\r");  // the selected first link: Liste des fichiers
        ASSERT_TRUE(shell->waitForText(kListTopic, kWait)) << shell->screenText();
        shell->type(kEsc);
        ASSERT_TRUE(shell->waitForTextGone(kListTopic, kWait)) << shell->screenText();
        shell->type(kAltX);
        ASSERT_TRUE(shell->waitExit(kWait).has_value()) << shell->screenText();
    }
    const std::string bookmark = testing::ReadWholeFile(dir / "DEMO.BMK");
    EXPECT_EQ(bookmark.rfind("BOOKMARK=2", 0), 0u) << bookmark;
    EXPECT_NE(bookmark.find("\r\nPALETTE=0\r\nSIZE=0 0 80 23\r\n"), std::string::npos) << bookmark;

    e2e::ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('b');
    ASSERT_TRUE(shell->waitForText(kListTopic, kWait)) << shell->screenText();
    // Ctrl+F4 in a help window goes to the bookmark; it clears no desktop.
    shell->type("\r");
    ASSERT_TRUE(shell->waitForText(kPauseTopic, kWait)) << shell->screenText();
    shell->type(kCtrlF4);
    ASSERT_TRUE(shell->waitForText(kListTopic, kWait)) << shell->screenText();
    shell->type(kEsc);
    ASSERT_TRUE(shell->waitForTextGone(kListTopic, kWait)) << shell->screenText();
    shell->type(kAltX);
    EXPECT_TRUE(shell->waitExit(kWait).has_value()) << shell->screenText();
}

// The full-screen F1 help: the box it raises (no bookmark yet) shows above
// it and answers Return; a file link ends the help and the text opened in
// an editor takes the keys.
TEST(HelpViewer, TheF1HelpShowsItsBoxOnTopAndLeavesForAFileLink) {
    testing::TempDir dir;
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDLISTE", {"ls"}}}));
    dir.Write("NOTES.TXT", "premiere ligne\r\n");
    const HelpCompileResult compiled = CompileHelpSource(
        ".topic Sommaire = 0\nVoir {les notes:F}\n\n.file F\n" + (dir / "NOTES.TXT") + "\n");
    ASSERT_TRUE(compiled.Ok());
    dir.Write("E2E.HLP", compiled.bytes);
    e2e::ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type(kF1);
    ASSERT_TRUE(shell->waitForText("Voir les notes", kWait)) << shell->screenText();
    shell->type(kCtrlF4);
    ASSERT_TRUE(shell->waitForText("Pas de marque-page d", kWait)) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitForTextGone("Pas de marque-page d", kWait)) << shell->screenText();
    ASSERT_TRUE(shell->waitForText("Voir les notes", kWait)) << shell->screenText();
    shell->type("\r");  // the link
    ASSERT_TRUE(shell->waitForText("premiere ligne", kWait)) << shell->screenText();
    ASSERT_TRUE(shell->waitForTextGone("Voir les notes", kWait)) << shell->screenText();
    shell->type("X");
    ASSERT_TRUE(shell->waitForText("Xpremiere ligne", kWait)) << shell->screenText();
}

}  // namespace
}  // namespace vx
