// A menu file that does not exist: message 100, then the file dialog. A
// menu file with a fault: an error box, then the shell.
#include "shell_session.h"

namespace vx {
namespace {

using e2e::ShellRun;

constexpr char kMessage100[] = "n'existe pas";
constexpr char kDialogTitle[] = "Sélectionnez un fichier";

TEST(ShellMissingMenu, AnnuleEndsTheShellCleanly) {
    ShellRun run("");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText(kMessage100)) << run->screenText();
    EXPECT_TRUE(run.waitForText("Attention")) << run->screenText();
    EXPECT_TRUE(run.waitForText("E2E.MNU")) << run->screenText();
    run->type("\t\r");  // from OK to Annule
    run.expectCleanExit();
}

TEST(ShellMissingMenu, CancellingTheFileDialogEndsTheShellCleanly) {
    ShellRun run("");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText(kMessage100)) << run->screenText();
    run->type("\r");  // OK
    ASSERT_TRUE(run.waitForText(kDialogTitle)) << run->screenText();
    EXPECT_TRUE(run.waitForText("*.MNU")) << run->screenText();
    run->type("\x1b");
    run.expectCleanExit();
}

// The chosen file is compiled; the settings keep the name given at start.
TEST(ShellMissingMenu, AChosenMenuFileIsCompiled) {
    ShellRun run("");
    ASSERT_TRUE(run.session);
    run.copyFixture("E2E.MNU", "AUTRE.MNU");
    ASSERT_TRUE(run.waitForText(kMessage100)) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForText(kDialogTitle)) << run->screenText();
    run->type("\x7f\x7f\x7f\x7f\x7f" + run.dir.path() + "/AUTRE.MNU\r");
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type("\x1b[21~");
    run.expectCleanExit();
}

TEST(ShellMenuErrors, ASyntaxErrorShowsItsLineThenTheShellGoesOn) {
    ShellRun run("ERREUR.MNU");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("attendu")) << run->screenText();
    EXPECT_TRUE(run.waitForText("Erreur")) << run->screenText();
    EXPECT_TRUE(run.waitForText("Ligne 10")) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type("\x1b[21~");
    run.expectCleanExit();
}

}  // namespace
}  // namespace vx
