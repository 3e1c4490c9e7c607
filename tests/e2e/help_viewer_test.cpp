// The help viewer in the real shell: F1 on an item opens its topic (the
// menu's own help file for a user item, ORK_HELP.HLP beside the program for
// a built-in one), and in a dialog or an editor window the topic of what has
// the focus; Tab and Return follow a link, Esc closes; a bookmark outlives
// the shell and HELP file /BKM opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "exec_session.h"
#include "harness/temp_dir.h"
#include "help/help_compiler.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;
using e2e::kCtrlF4;
using e2e::kCtrlF9;
using e2e::kEsc;
using e2e::kF1;
using e2e::kF2;
using e2e::kF3;

constexpr int kWait = 10000;
constexpr char kAltD[] =
    "\x1b"
    "d";
const std::string kDemoHelp = std::string(VX_BINARY_DIR) + "/examples/DEMO.HLP";
const std::string kDemoMenu = std::string(VX_SOURCE_DIR) + "/examples/DEMO.MNU";
constexpr char kListTopic[] = "Affiche la liste des fichiers";
constexpr char kPauseTopic[] = "attend une touche (PAUSE)";
constexpr char kSurveyTopic[] = "Demande un code de trois chiffres";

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

// F1 in a dialog or a window shows its own topic, not the contents page: a
// user item's in the dialogs its block opens (from the menu's help file),
// the built-in ones' from ORK_HELP.HLP.
struct ContextStep {
    std::string keys;
    std::string shows;  // what the screen holds once the keys took effect
};
struct ContextCase {
    const char* name;
    std::vector<ContextStep> steps;
    std::string topic;     // a line of the topic F1 must open
    std::string helpFile;  // in the help window's title
};

void PrintTo(const ContextCase& test, std::ostream* out) {
    *out << test.name;
}

// The demo menu in a scratch directory with its help file as the menu's
// own, and the shell started there.
struct DemoShell {
    testing::TempDir dir;
    e2e::ExecShell shell{WithTheDemo(dir)};

    static std::string WithTheDemo(const testing::TempDir& dir) {
        std::filesystem::copy_file(kDemoMenu, dir / e2e::kMenuName);
        std::filesystem::copy_file(kDemoHelp, dir / "E2E.HLP");
        return dir.path();
    }
    // The bar open, then each step's keys typed and what they show awaited.
    ::testing::AssertionResult Reach(std::span<const ContextStep> steps) {
        if (!shell || !shell.WaitReady()) return ::testing::AssertionFailure() << "no shell";
        for (const ContextStep& step : steps) {
            shell->type(step.keys);
            if (!shell->waitForText(step.shows, kWait))
                return ::testing::AssertionFailure() << step.shows << "\n" << shell->screenText();
        }
        return ::testing::AssertionSuccess();
    }
};

class HelpContexts : public ::testing::TestWithParam<ContextCase> {};

TEST_P(HelpContexts, F1OpensTheTopicOfWhatHasTheFocus) {
    const ContextCase& test = GetParam();
    DemoShell demo;
    ASSERT_TRUE(demo.Reach(test.steps));
    e2e::ExecShell& shell = demo.shell;
    shell->type(kF1);
    ASSERT_TRUE(shell->waitForText(test.topic, kWait)) << shell->screenText();
    EXPECT_NE(shell->screenText().find(test.helpFile), std::string::npos) << shell->screenText();
    shell->type(kEsc);
    EXPECT_TRUE(shell->waitForTextGone(test.topic, kWait)) << shell->screenText();
    EXPECT_TRUE(shell->waitForText(test.steps.back().shows, kWait)) << shell->screenText();
}

const ContextStep kSurveyPrompt[] = {{kAltD, "Enqu\u00eate (code"}, {"e", "Code de l'enqu"}};

INSTANTIATE_TEST_SUITE_P(
    DialogsAndEditor, HelpContexts,
    ::testing::Values(
        ContextCase{"ItemPrompt",
                    {std::begin(kSurveyPrompt), std::end(kSurveyPrompt)},
                    kSurveyTopic,
                    "E2E.HLP"},
        ContextCase{"ItemFileDialog",
                    {kSurveyPrompt[0], kSurveyPrompt[1], {"123\r", "Fichier de l'enqu"}},
                    kSurveyTopic,
                    "E2E.HLP"},
        ContextCase{"OpenFileDialog",
                    {{kF3, "Choisissez le fichier"}},
                    "Ouvre fichier  (F3)",
                    "ORK_HELP.HLP"},
        ContextCase{"EditorWindow", {{kF2, "Sans titre"}}, "Ctrl-Q et Ctrl-K", "ORK_HELP.HLP"},
        ContextCase{"SaveAsDialog",
                    {{kF2, "Sans titre"}, {kCtrlF9, "Sauve le fichier sous"}},
                    "Sauve sous  (Ctrl-F9)",
                    "ORK_HELP.HLP"}),
    [](const ::testing::TestParamInfo<ContextCase>& info) { return std::string(info.param.name); });

// Once the item's dialog is cancelled, F1 on the menu bar is the contents
// page again: the item's topic lasts only as long as its run.
TEST(HelpViewer, AnItemsTopicEndsWithItsRun) {
    DemoShell demo;
    ASSERT_TRUE(demo.Reach(kSurveyPrompt));
    e2e::ExecShell& shell = demo.shell;
    shell->type(kEsc);
    ASSERT_TRUE(shell->waitForTextGone("Code de l'enqu", kWait)) << shell->screenText();
    shell->type(kF1);
    ASSERT_TRUE(shell->waitForText("Aide du menu de d", kWait)) << shell->screenText();
    EXPECT_EQ(shell->screenText().find(kSurveyTopic), std::string::npos) << shell->screenText();
}

}  // namespace
}  // namespace vx
