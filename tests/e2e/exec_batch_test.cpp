// Choosing a menu item runs its block through the batch file and the
// command interpreter, and the shell comes back as it was.
#include <sys/wait.h>

#include <fstream>

#include "common/global_tables.h"
#include "common/shell_config.h"
#include "exec_session.h"

namespace vx {
namespace {

using e2e::ExecItem;
using e2e::ExecShell;
using testing::ReadWholeFile;
using testing::TempDir;

using BatchRun = e2e::ExecTest;

TEST_F(BatchRun, TheBlockWritesAFileAndTheScreenComesBack) {
    writeMenu(
        {{"IDECRIT", {"echo \"bonjour le monde\" > sortie.txt", "echo suite >> sortie.txt"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    const std::string before = shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "sortie.txt"); }))
        << shell->screenText();
    // Back on the shell's own screen, drawn as before the run.
    ASSERT_TRUE(shell->waitUntil([&] { return shell->screenText() == before; }))
        << "before:\n"
        << before << "after:\n"
        << shell->screenText();
    EXPECT_TRUE(shell->modes().alternateScreen);
    // The first line creates the file and the second appends, so this content shows that both ran,
    // once each and in order.
    EXPECT_EQ(ReadWholeFile(dir / "sortie.txt"), "bonjour le monde\nsuite\n");
    EXPECT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT"),
              std::vector<std::string>{});
    EXPECT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP"),
              std::vector<std::string>{});
}

// Values from the slot tables reach the command as single literal words.
TEST_F(BatchRun, AGlobalStringIsOneLiteralWord) {
    ShellConfigFile config;
    // %G1 and %P1 below take these values. Pasted unquoted into the command, the semicolon would
    // end printf and start touch, and $( ) would run touch even inside double quotes; either would
    // leave a file behind.
    config.globals[1] = "a;touch pwned";
    config.params[1].value = "x $(touch pwned2) y";
    // The temporary stream closes at the end of the statement, so the configuration is complete on
    // disk before the shell starts.
    std::ofstream(dir / "E2E.CFG", std::ios::binary) << FormatShellConfig(config);
    // %% gives printf a single %. printf repeats its format for each argument, so two values must
    // give two bracketed lines, and a value split at its blanks would give more.
    writeMenu({{"IDGLOBAL", {"printf '[%%s]\\n' %G1 %P1 > mots.txt"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "mots.txt"); }));
    EXPECT_EQ(ReadWholeFile(dir / "mots.txt"), "[a;touch pwned]\n[x $(touch pwned2) y]\n");
    EXPECT_FALSE(e2e::Exists(dir / "pwned"));
    EXPECT_FALSE(e2e::Exists(dir / "pwned2"));
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

using e2e::ExecShell;
using testing::TempDir;

// Column of `text` in `row` (UTF-8), counted in characters.
int ColumnOf(const std::string& row, const std::string& text) {
    const std::size_t at = row.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    // Counts the bytes that start a character and skips the continuation bytes (10xxxxxx). In
    // "é│Retour ici" the text starts at byte 5 but in column 2. This holds while each character
    // fills one cell.
    for (std::size_t i = 0; i < at; ++i)
        column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    return column;
}

// RETURN: after the run the menu opens again down to the item just run,
// which is lit but not chosen again.
TEST(AfterRun, ReturnReopensTheMenuDownToTheItem) {
    TempDir dir;
    // The block appends with >>, so a second run of the item would leave two lines in fait where
    // the last check wants one.
    dir.Write(e2e::kMenuName,
              "IDRETOUR BEGIN\nRETURN\necho x >> fait\nEND\n"
              "IDAUTRE BEGIN\ntrue\nEND\n"
              "Principal MENU\nBEGIN\n  POPUP \"&Programmes\"\n  BEGIN\n"
              "    MENUITEM \"&Autre\", IDAUTRE\n"
              "    POPUP \"&Sous-menu\"\n    BEGIN\n"
              "      MENUITEM \"&Premier\", IDAUTRE\n      MENUITEM \"&Retour ici\", IDRETOUR\n"
              "    END\n  END\nEND\n");
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    // Enter opens the highlighted title; s and r are then the letters marked with & in the
    // submenu's title and in the item. Each menu must show before its letter is typed.
    shell->type("\r");
    ASSERT_TRUE(shell->waitForText("Sous-menu")) << shell->screenText();
    shell->type("s");
    ASSERT_TRUE(shell->waitForText("Retour ici")) << shell->screenText();
    shell->type("r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "fait"); }));
    const auto itemLit = [&] {
        for (int y = 0; y < shell->rows(); ++y) {
            const int x = ColumnOf(shell->row(y), "Retour ici");
            // The first row holding the text decides, by the background under the item's first
            // letter; rows without it give -1 and are passed over.
            if (x >= 0) return shell->attributesAt(x, y).background == ExecShell::kLitBackground;
        }
        return false;
    };
    ASSERT_TRUE(shell->waitUntil(itemLit)) << shell->screenText();
    EXPECT_EQ(testing::ReadWholeFile(dir / "fait"), "x\n");  // not chosen again
}

TEST(AfterRun, MenuQuitEndsTheShell) {
    TempDir dir;
    // touch follows MENUQUIT, so fait exists only if the rest of the block still runs and the verb
    // does not stop it at its own line.
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDFIN", {"MENUQUIT", "touch fait"}}}));
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    const std::optional<int> status = shell->waitExit(5000);
    ASSERT_TRUE(status.has_value()) << shell->screenText();
    // The status is a raw wait status: WIFEXITED rules out death by a signal before the exit code
    // is read.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(e2e::Exists(dir / "fait"));
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT").empty());
}

}  // namespace
}  // namespace vx
