// The dialogs before a run: a value typed to a picture, a chosen file and a
// default reach the command as its batch parameters, in order, and as data:
// nothing a user types or a file is called ever runs.
#include <filesystem>
#include <fstream>

#include "exec_session.h"

namespace vx {
namespace {

using e2e::ExecShell;
using testing::ReadWholeFile;

constexpr char kPasteStart[] = "\x1b[200~";
constexpr char kPasteEnd[] = "\x1b[201~";

struct PromptsRun : e2e::ExecTest {};

// The demo's survey item: a three-digit code (a letter refused on the way),
// a file whose name holds a blank, and a title left at its default.
TEST_F(PromptsRun, DemoItemAsksCodeFileAndTitle) {
    std::filesystem::copy_file(std::string(VX_SOURCE_DIR) + "/examples/DEMO.MNU",
                               dir / e2e::kMenuName);
    dir.Write("mes donnees.txt", "x\n");
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type("d");
    ASSERT_TRUE(shell->waitForText("Enqu")) << shell->screenText();
    shell->type("e");
    ASSERT_TRUE(shell->waitForText("Code de l'enqu")) << shell->screenText();
    shell->type("12x3\r");
    ASSERT_TRUE(shell->waitForText("Fichier de l'enqu")) << shell->screenText();
    shell->type("mes donnees.txt\r");
    ASSERT_TRUE(shell->waitForText("Titre du rapport")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitForText("Titre : Bilan")) << shell->screenText();
    const std::string screen = shell->screenText();
    EXPECT_NE(screen.find("Code : 123"), std::string::npos) << screen;
    EXPECT_NE(screen.find("mes donnees.txt"), std::string::npos) << screen;
    EXPECT_LT(screen.find("Code : 123"), screen.find("Fichier : ")) << screen;
}

// The demo's data-file item with no file kept in its parameter says so
// rather than leave wc reading the terminal behind a stale screen.
TEST_F(PromptsRun, DemoDataFileItemWithNoFileSaysSo) {
    std::filesystem::copy_file(std::string(VX_SOURCE_DIR) + "/examples/DEMO.MNU",
                               dir / e2e::kMenuName);
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type("d");
    ASSERT_TRUE(shell->waitForText("Fichier des donn")) << shell->screenText();
    shell->type("f");
    ASSERT_TRUE(shell->waitForText("Aucun fichier choisi")) << shell->screenText();
}

// Shell syntax typed and pasted into a prompt: each blank-separated piece
// is one word of %1 ..., the whole value through its slot one word.
TEST_F(PromptsRun, TypedAndPastedShellSyntaxStaysData) {
    writeMenu(
        {{"IDVALEUR",
          {"DIALOG \"Valeur\" \"*[@]\" /G1", "printf '[%%s]\\n' %1 %2 %3 %4 %5 %6 %7 > words.txt",
           "printf '[%%s]\\n' %G1 > whole.txt", "touch done"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Valeur")) << shell->screenText();
    shell->type("a;b \"c' $(touch PWNED)");
    shell->type(std::string(kPasteStart) + " `touch PWNED2`\ntouch PWNED3" + kPasteEnd);
    shell->type("\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done"); }))
        << shell->screenText();
    EXPECT_EQ(ReadWholeFile(dir / "words.txt"),
              "[a;b]\n[\"c']\n[$(touch]\n[PWNED)]\n[`touch]\n[PWNED2`]\n[touch]\n");
    EXPECT_EQ(ReadWholeFile(dir / "whole.txt"),
              "[a;b \"c' $(touch PWNED) `touch PWNED2` touch PWNED3]\n");
    for (const char* planted : {"PWNED", "PWNED2", "PWNED3"})
        EXPECT_FALSE(e2e::Exists(dir / planted)) << planted;
}

// A file named like a command, chosen and kept in a parameter, then used.
TEST_F(PromptsRun, ChosenFileNamedLikeACommandRunsNothing) {
    dir.Write("a;touch pwned", "x\n");
    writeMenu({{"IDFICHIER",
                {"FILEDIALOG \"*.*\" \"Choix\" /P1", "printf '[%%s]\\n' %1 > first.txt",
                 "printf '[%%s]\\n' %P1 > chosen.txt", "touch done"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Choix")) << shell->screenText();
    shell->type("a;touch pwned\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done"); }))
        << shell->screenText();
    const std::string path = std::filesystem::canonical(dir.path()).string() + "/a;touch pwned";
    EXPECT_EQ(ReadWholeFile(dir / "first.txt"), "[" + path + "]\n");
    EXPECT_EQ(ReadWholeFile(dir / "chosen.txt"), "[" + path + "]\n");
    EXPECT_FALSE(e2e::Exists(dir / "pwned"));
}

// A mask in drive form: the chosen file and directory reach the command
// through their slots as host paths, which `ls` can open.
TEST_F(PromptsRun, ChosenFileAndDirectoryKeepHostPathsInTheirSlots) {
    dir.Write("DATA/ENQUETE.REC", "x\n");
    const std::string root = std::filesystem::canonical(dir.path()).string();
    writeMenu(
        {{"IDFICHIER",
          {"FILEDIALOG \"C:\\DATA\\*.REC\" \"Titre\" /G4", "PICKDIR \"C:\\DATA\" \"Dossier\" /G5",
           "ls -d %G4 > listed.txt 2>&1", "ls -d %G5 >> listed.txt 2>&1", "touch done"}}});
    ExecShell shell(dir.path(), 80, 25, {"VELKORIX_DRIVES=C=" + root});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Titre")) << shell->screenText();
    shell->type("ENQUETE.REC\r");
    ASSERT_TRUE(shell->waitForText("Dossier")) << shell->screenText();
    shell->type("\x1bo");  // Alt+O: OK
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done"); }))
        << shell->screenText();
    EXPECT_EQ(ReadWholeFile(dir / "listed.txt"), root + "/DATA/ENQUETE.REC\n" + root + "/DATA\n");
}

}  // namespace
}  // namespace vx
