// What a run leaves where others can see or plant files: the run files stay
// in the user's private directory, routed output never follows a planted
// link nor reads another shell's output, a child's terminal modes do not
// outlive the shell, and a verb with nothing after it is harmless.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "exec_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kF10;

using e2e::ExecShell;
using testing::ReadWholeFile;

using RunFiles = e2e::ExecTest;

bool EndsCleanly(ExecShell& shell) {
    shell->type(kF10);
    const std::optional<int> status = shell->waitExit(5000);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// No XDG_RUNTIME_DIR: the run files go to velkorix-<uid> under TMPDIR, not
// beside the menu where the block lists them.
TEST_F(RunFiles, AListingOfTheMenuDirectoryShowsNoRunFile) {
    writeMenu({{"IDLISTE", {"ls -a > ../liste.txt", "mv ../liste.txt ."}}});
    const std::string tmp = dir.MakeDir("tmp");
    ExecShell shell(dir.path(), 80, 25, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitUntil([&] { return e2e::Exists(dir / "liste.txt"); }, 5000));
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    const std::string listing = ReadWholeFile(dir / "liste.txt");
    EXPECT_EQ(listing.find("~2E"), std::string::npos) << listing;
    const std::string own = tmp + "/velkorix-" + std::to_string(geteuid());
    struct stat info {};
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(EndsCleanly(shell));
}

// A link planted at $$OUT. keeps its target: the run takes $$OUT.1 and shows
// its own output from there.
TEST_F(RunFiles, APlantedLinkAtTheOutputNameKeepsItsTarget) {
    writeMenu({{"IDSORTIE", {"ROUTEMESSAGE", "echo 'sortie du programme'"}}});
    const std::string victim = dir.Write("victime", "garder ceci\n");
    ASSERT_EQ(symlink(victim.c_str(), (dir / "$$OUT.").c_str()), 0);
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("sortie du programme", 5000)) << shell->screenText();
    EXPECT_EQ(ReadWholeFile(victim), "garder ceci\n");
    EXPECT_EQ(ReadWholeFile(dir / "$$OUT.1"), "sortie du programme\n");
    struct stat info {};
    ASSERT_EQ(stat((dir / "$$OUT.1").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Twenty shells in one directory route their output at the same time: each
// box shows what its own command printed.
TEST(ConcurrentRoutedOutput, TwentyShellsEachSeeTheirOwnOutput) {
    testing::TempDir dir;
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDJETON",
                                                  {"ROUTEMESSAGE /NOCLS", "touch \"pret.$JETON\"",
                                                   "while [ ! -e continue ]; do sleep 0.02; done",
                                                   "echo \"jeton-$JETON-fin\""}}}));
    constexpr int kShells = 20;
    std::vector<std::unique_ptr<ExecShell>> shells;
    for (int i = 0; i < kShells; ++i) {
        shells.push_back(std::make_unique<ExecShell>(
            dir.path(), 80, 25, std::vector<std::string>{"JETON=" + std::to_string(i)}));
        ASSERT_TRUE(*shells.back());
    }
    for (auto& shell : shells) ASSERT_TRUE(shell->WaitReady()) << (*shell)->screenText();
    for (auto& shell : shells) shell->Choose('a');
    const auto ready = [&] {
        int count = 0;
        for (int i = 0; i < kShells; ++i) count += e2e::Exists(dir / ("pret." + std::to_string(i)));
        return count == kShells;
    };
    ASSERT_TRUE(shells[0]->session().waitUntil(ready, 10000));
    dir.Write("continue", "");
    for (int i = 0; i < kShells; ++i) {
        ExecShell& shell = *shells[std::size_t(i)];
        const std::string own = "jeton-" + std::to_string(i) + "-fin";
        ASSERT_TRUE(shell->waitForText(own, 10000)) << i << "\n" << shell->screenText();
        const std::string screen = shell->screenText();
        EXPECT_EQ(screen.find("jeton-"), screen.rfind("jeton-")) << screen;
    }
}

// A child that turns autowrap off, selects line drawing and narrows the
// scrolling region leaves none of it behind once the shell has ended.
TEST_F(RunFiles, AChildsTerminalModesDoNotOutliveTheShell) {
    writeMenu({{"IDMODES", {"printf '\\033[?7l\\033(0\\033[3;10r'", "touch fait"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "fait"); }));
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_TRUE(shell->modes().autowrap);
    EXPECT_FALSE(shell->modes().lineDrawingCharset);
    EXPECT_FALSE(shell->modes().scrollingRegion);
    EXPECT_TRUE(EndsCleanly(shell));
    EXPECT_EQ(test::DescribeLeftoverModes(shell.session()), "");
}

// HELP or VIEW with nothing after it acts as with an empty argument: each
// asks for a file (HELP for a help file first), and cancelling opens nothing.
TEST_F(RunFiles, AVerbAloneKeepsTheShellAlive) {
    writeMenu({{"IDAIDE", {"HELP", "VIEW", "touch fait"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "fait"); }))
        << shell->screenText();
    ASSERT_TRUE(shell->waitForText("Choisissez un fichier .HLP", 5000)) << shell->screenText();
    shell->type("\x1b");
    ASSERT_TRUE(shell->waitForTextGone("Choisissez un fichier .HLP", 5000)) << shell->screenText();
    ASSERT_TRUE(shell->waitForText("Choisissez un fichier", 5000)) << shell->screenText();
    shell->type("");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_TRUE(EndsCleanly(shell));
}

}  // namespace
}  // namespace vx
