// Choosing a menu item runs its block through the batch file and the
// command interpreter, and the shell comes back as it was.
#include <fstream>

#include "exec/global_tables.h"
#include "exec_session.h"
#include "shell/shell_config.h"

namespace vx {
namespace {

using e2e::ExecItem;
using e2e::ExecShell;
using testing::ReadWholeFile;
using testing::TempDir;

struct BatchRun : ::testing::Test {
    TempDir dir;
    void writeMenu(const std::vector<ExecItem>& items) {
        dir.Write(e2e::kMenuName, e2e::ExecMenuText(items));
    }
};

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
    EXPECT_EQ(ReadWholeFile(dir / "sortie.txt"), "bonjour le monde\nsuite\n");
    EXPECT_EQ(e2e::FilesEndingWith(dir.path(), ".BAT"), std::vector<std::string>{});
    EXPECT_EQ(e2e::FilesEndingWith(dir.path(), ".SWP"), std::vector<std::string>{});
}

// Values from the slot tables reach the command as single literal words.
TEST_F(BatchRun, AGlobalStringIsOneLiteralWord) {
    ShellConfigFile config;
    config.globals[1] = "a;touch pwned";
    config.params[1].value = "x $(touch pwned2) y";
    std::ofstream(dir / "E2E.CFG", std::ios::binary) << FormatShellConfig(config);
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
