// Help topics that run commands, in the real shell: a command link asks a
// value and runs a command with it, the value reaching it as data; the
// viewer comes back where it was; a narrow window runs the same lines;
// INDEX opens the topic list and CLOSE closes the window. Also a topic
// printed to a port mapped to a file.
#include <gtest/gtest.h>

#include "exec_session.h"
#include "help/help_compiler.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kEsc;

using e2e::ExecShell;
using testing::ReadWholeFile;

constexpr char kHostile[] = "a;touch X $(id) *";
constexpr char kWords[] = "<a;touch>\n<X>\n<$(id)>\n<*>\n<>\n";
// Longer than any help window is wide.
constexpr char kPrintWords[] =
    "printf '<%%s>\\n' %1 %2 %3 %4 \"%5\" > \"resultat du sujet.txt\"    # cinq mots au plus";

// A topic of 30 lines, then its three links; the command topic is taller
// than a small window.
std::string HelpSource() {
    std::string source = ".topic Sommaire = 5000\n";
    for (int i = 1; i <= 30; ++i) source += " Ligne " + std::to_string(i) + "\n";
    source += " {Lancer:Lancer}  {Sujets:Sujets}  {Fermer:Fermer}\n\n";
    source += ".command Lancer\nDIALOG \"Valeur du sujet\" \"*[@]\"\n";
    source += std::string(kPrintWords) + "\n";
    for (int i = 3; i <= 8; ++i) source += "echo " + std::to_string(i) + " >> lignes.txt\n";
    source += "\n.command Sujets\nINDEX\n\n.command Fermer\nCLOSE\n";
    return source;
}

struct HelpCommandsRun : e2e::ExecTest {
    void SetUp() override {
        writeMenu({{"IDAIDE", {"HELP SUJETS.HLP"}}});
        const HelpCompileResult compiled = CompileHelpSource(HelpSource());
        ASSERT_TRUE(compiled.Ok());
        dir.Write("SUJETS.HLP", compiled.bytes);
        dir.Write("SUJETS.LST", "Sujets\r\n\r\nSommaire        5000\r\nDebut           5000\r\n");
    }
    // Opens the help and selects link `link` (from 1) at the topic's end.
    void OpenAt(ExecShell& shell, int link) {
        ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
        shell.Choose('a');
        ASSERT_TRUE(shell->waitForText("Ligne 1 ")) << shell->screenText();
        shell->type(std::string(std::size_t(link), '\t'));
        ASSERT_TRUE(shell->waitForText("Ligne 30")) << shell->screenText();
    }
};

TEST_F(HelpCommandsRun, ACommandLinkAsksAValueAndRunsItAsDataThenTheTopicComesBack) {
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "a window 43 columns wide, 6 rows high" : "a whole-desktop window");
        std::filesystem::remove(dir / "resultat du sujet.txt");
        std::filesystem::remove(dir / "lignes.txt");
        dir.Write("SUJETS.BMK", std::string("BOOKMARK=5000\r\nPALETTE=0\r\nSIZE=0 0 ") +
                                    (narrow ? "43 6" : "80 23") + "\r\n");
        ExecShell shell(dir.path());
        ASSERT_TRUE(shell);
        OpenAt(shell, 3);  // round the three links to the first
        const std::string before = shell->screenText();
        // Four rows of the topic in the small window, twenty-one in the other.
        EXPECT_EQ(before.find("Ligne 25") == std::string::npos, narrow) << before;
        shell->type("\r");
        ASSERT_TRUE(shell->waitForText("Valeur du sujet")) << shell->screenText();
        shell->type(std::string(kHostile) + "\r");
        ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "lignes.txt"); }))
            << shell->screenText();
        ASSERT_TRUE(shell->waitUntil([&] { return shell->screenText() == before; }, 5000))
            << shell->screenText() << "\nwas\n"
            << before;
        EXPECT_EQ(ReadWholeFile(dir / "resultat du sujet.txt"), kWords);
        EXPECT_EQ(ReadWholeFile(dir / "lignes.txt"), "3\n4\n5\n6\n7\n8\n");
        EXPECT_FALSE(e2e::Exists(dir / "X"));
        shell->type(kEsc);
        ASSERT_TRUE(shell->waitForTextGone("Ligne 30")) << shell->screenText();
        shell->type("\x1bx");
        EXPECT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
    }
}

TEST_F(HelpCommandsRun, IndexOpensTheTopicListAndCloseClosesTheWindow) {
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    OpenAt(shell, 1);
    shell->type("\r");
    // The topic list's title, cut to its narrow box.
    ASSERT_TRUE(shell->waitForText("lectionnez \u2550")) << shell->screenText();
    shell->type(kEsc);
    ASSERT_TRUE(shell->waitForTextGone("lectionnez \u2550")) << shell->screenText();
    shell->type("\t\r");  // the third link
    ASSERT_TRUE(shell->waitForTextGone("SUJETS.HLP")) << shell->screenText();
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT").empty());
    shell->type("\x1bx");
    EXPECT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
}

// The demo help's command topic: a name asked, then greeted until a key.
TEST_F(HelpCommandsRun, TheDemoHelpAsksANameAndGreetsIt) {
    writeMenu({{"IDAIDE", {"HELP DEMO.HLP 1"}}});  // its topic "Les liens"
    std::filesystem::copy_file(VX_BINARY_DIR "/examples/DEMO.HLP", dir / "DEMO.HLP");
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("demander votre nom")) << shell->screenText();
    shell->type("\t\t\t\t\t\r");  // its sixth link
    ASSERT_TRUE(shell->waitForText("Votre nom")) << shell->screenText();
    shell->type("Jean Dupont\r");
    ASSERT_TRUE(shell->waitForText("Bonjour, Jean Dupont !")) << shell->screenText();
    shell->type(" ");
    ASSERT_TRUE(shell->waitForText("demander votre nom")) << shell->screenText();
    shell->type("\x1bx");
    EXPECT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
}

// Printing a topic to a port mapped to a file: its plain text, CR LF.
TEST(HelpPrinting, ATopicPrintedToAFilePortGivesItsPlainTextWithCrLf) {
    testing::TempDir dir;
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDAIDE", {"HELP IMPR.HLP"}}}));
    const HelpCompileResult compiled =
        CompileHelpSource(".topic A = 5000\n~Titre~\n\n Ligne fixe\n  deux blancs\n");
    ASSERT_TRUE(compiled.Ok());
    dir.Write("IMPR.HLP", compiled.bytes);
    const std::string printed = dir / "imprime.prn";
    ExecShell shell(dir.path(), 80, 25, {"VELKORIX_LPT1=" + printed});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Ligne fixe")) << shell->screenText();
    shell->type("\x1b[15~");  // F5
    const std::string expected = "Titre\r\n\r\nLigne fixe\r\n  deux blancs\r\n";
    EXPECT_TRUE(shell->waitUntil([&] { return ReadWholeFile(printed) == expected; }, 5000))
        << ReadWholeFile(printed) << "\n"
        << shell->screenText();
    shell->type("\x1bx");
    EXPECT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
}

}  // namespace
}  // namespace vx
