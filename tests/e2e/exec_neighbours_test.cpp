// What another user of the machine can plant where the run files go, and
// what a hostile environment holds: a planted batch never runs instead of
// the item's block, and a value never becomes code. Another user is faked
// by files owned by uid 65534, which needs root.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "exec_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kF10;

using e2e::ExecShell;
using testing::ReadWholeFile;

using Neighbours = e2e::ExecTest;

constexpr uid_t kNeighbour = 65534;
// What a neighbour plants at the bare base: velkorix-cmd by hand takes
// <base> before <base>.BAT.
constexpr char kPlanted[] = "@ECHO OFF\r\ntouch PWNED\r\n";

std::string Own(const std::string& parent) {
    return parent + "/velkorix-" + std::to_string(geteuid());
}

// A directory others may write, given to the neighbour, holding the batch
// they hope the shell runs.
void PlantForeignDirectory(const std::string& path) {
    std::filesystem::create_directories(path);
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
    ASSERT_EQ(chown(path.c_str(), kNeighbour, kNeighbour), 0);
}
void PlantForeignBatch(const std::string& path) {
    std::ofstream(path, std::ios::binary) << kPlanted;
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    ASSERT_EQ(chown(path.c_str(), kNeighbour, kNeighbour), 0);
}

// Runs the first item, which touches `ran`, and ends the shell.
void RunAndEnd(ExecShell& shell, const std::string& ran) {
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitUntil([&] { return e2e::Exists(ran); }, 5000)) << shell->screenText();
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type(kF10);
    const std::optional<int> status = shell->waitExit(5000);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

#define NEEDS_ROOT()                                                         \
    if (geteuid() != 0)                                                      \
    GTEST_SKIP() << "a second user is faked with files of uid 65534: needs " \
                    "root"

// /SWP= names a directory all may write (sticky, as /tmp): the neighbour's
// bare ~2E stays unread.
TEST_F(Neighbours, APlantedBaseInASharedSwapDirectoryNeverRuns) {
    NEEDS_ROOT();
    writeMenu({{"IDESSAI", {"touch ran"}}});
    const std::string shared = dir.MakeDir("partage");
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    PlantForeignBatch(shared + "/~2E");
    ExecShell shell(dir.path(), 80, 25, {}, {"/SWP=" + shared});
    ASSERT_TRUE(shell);
    RunAndEnd(shell, dir / "ran");
    EXPECT_FALSE(e2e::Exists(dir / "PWNED"));
    EXPECT_EQ(ReadWholeFile(shared + "/~2E"), kPlanted);
}

// velkorix-<uid> made first by the neighbour: a fresh private directory
// beside it holds the run (%0 names it), and goes with the shell.
TEST_F(Neighbours, ATakenUserDirectoryGivesAFreshPrivateOne) {
    NEEDS_ROOT();
    writeMenu({{"IDESSAI", {"echo %0 > base.txt", "touch ran"}}});
    const std::string tmp = dir.MakeDir("tmp");
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    PlantForeignDirectory(Own(tmp));
    PlantForeignBatch(Own(tmp) + "/~2E");
    ExecShell shell(dir.path(), 80, 25, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp});
    ASSERT_TRUE(shell);
    RunAndEnd(shell, dir / "ran");
    EXPECT_FALSE(e2e::Exists(dir / "PWNED"));
    const std::string base = ReadWholeFile(dir / "base.txt");
    EXPECT_EQ(base.rfind(Own(tmp) + "-", 0), 0u) << base;
    const std::string fresh = base.substr(0, base.rfind('/'));
    EXPECT_FALSE(e2e::Exists(fresh)) << fresh;
    EXPECT_EQ(ReadWholeFile(Own(tmp) + "/~2E"), kPlanted);
}

// TMPDIR open to a group: the private directory is renamed away after
// start-up and the neighbour's own put at its name. The run still takes
// the directory it opened.
TEST_F(Neighbours, APrivateDirectoryRenamedAfterStartKeepsTheRun) {
    NEEDS_ROOT();
    writeMenu({{"IDESSAI", {"touch ran"}}});
    const std::string tmp = dir.MakeDir("tmp");
    ASSERT_EQ(chmod(tmp.c_str(), 0775), 0);
    ExecShell shell(dir.path(), 80, 25, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    ASSERT_TRUE(e2e::Exists(Own(tmp)));
    std::filesystem::rename(Own(tmp), tmp + "/ailleurs");
    PlantForeignDirectory(Own(tmp));
    PlantForeignBatch(Own(tmp) + "/~2E");
    RunAndEnd(shell, dir / "ran");
    EXPECT_FALSE(e2e::Exists(dir / "PWNED"));
    EXPECT_EQ(ReadWholeFile(Own(tmp) + "/~2E"), kPlanted);
}

// An environment value is data, whatever quotes and substitutions it holds
// (over ssh the client sets TERM and LC_*).
constexpr char kHostile[] = "$(touch S)\"; touch S2; \"";

TEST_F(Neighbours, AHostileEnvironmentValueCreatesNothing) {
    writeMenu({{"IDESSAI", {"printf '[%%s]\\n' \"%HOSTILE%\" %HOSTILE% > out.txt", "touch ran"}}});
    ExecShell shell(dir.path(), 80, 25, {std::string("HOSTILE=") + kHostile});
    ASSERT_TRUE(shell);
    RunAndEnd(shell, dir / "ran");
    EXPECT_EQ(ReadWholeFile(dir / "out.txt"),
              std::string("[") + kHostile + "]\n[" + kHostile + "]\n");
    EXPECT_FALSE(e2e::Exists(dir / "S"));
    EXPECT_FALSE(e2e::Exists(dir / "S2"));
}

// COMSPEC is asked, not judged by its name: a copy of velkorix-cmd gets the
// channel; a program that repeats its arguments as /bin/echo does gets the
// values as text, and nothing of the channel.
TEST_F(Neighbours, OnlyAComspecThatAnswersGetsTheChannel) {
    const std::string copy = dir / "bin/moncmd";
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::copy_file(VX_BINARY_DIR "/velkorix-cmd", copy);
    writeMenu({{"IDESSAI", {"printf '[%%s]\\n' \"%HOSTILE%\" > out.txt", "touch ran"}},
               {"IDAUTRE", {"printf '[%%s]\\n' \"%HOSTILE%\""}}});
    {
        ExecShell shell(dir.path(), 80, 25,
                        {"COMSPEC=" + copy, std::string("HOSTILE=") + kHostile});
        ASSERT_TRUE(shell);
        RunAndEnd(shell, dir / "ran");
        EXPECT_EQ(ReadWholeFile(dir / "out.txt"), std::string("[") + kHostile + "]\n");
        EXPECT_FALSE(e2e::Exists(dir / "S"));
    }
    const std::string echo = dir.Write("bin/echo-like",
                                       "#!/bin/sh\n"
                                       "env > env.txt; cat \"$4.BAT\" > batch.txt; echo \"$@\"\n");
    ASSERT_EQ(chmod(echo.c_str(), 0700), 0);
    ExecShell shell(dir.path(), 80, 25, {"COMSPEC=" + echo, "HOSTILE=valeur-en-texte"});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('b');
    ASSERT_TRUE(shell->waitUntil(
        [&] {
            return ReadWholeFile(dir / "batch.txt").find("valeur-en-texte") != std::string::npos;
        },
        5000))
        << ReadWholeFile(dir / "batch.txt");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(ReadWholeFile(dir / "env.txt").find("VELKORIX_RUN_VALUES"), std::string::npos);
}

// An interpreter that answers another version of the channel is named once,
// at the first run, and gets the values as text.
TEST_F(Neighbours, AnotherChannelVersionIsSaidOnce) {
    const std::string old = dir.Write("bin/ancien",
                                      "#!/bin/sh\n"
                                      "if [ \"$1\" = --velkorix-channel ]; then\n"
                                      "  echo 'velkorix-cmd channel v1'; exit 0\n"
                                      "fi\n"
                                      "touch \"ran.$$\"\n");
    ASSERT_EQ(chmod(old.c_str(), 0700), 0);
    writeMenu({{"IDESSAI", {"echo x"}}});
    ExecShell shell(dir.path(), 80, 25, {"COMSPEC=" + old});
    ASSERT_TRUE(shell);
    const auto runs = [&] { return e2e::FilesEndingWith(dir.path(), "").size(); };
    const std::size_t before = runs();
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("version v1", 5000)) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitUntil([&] { return runs() == before + 1; }, 5000));
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitUntil([&] { return runs() == before + 2; }, 5000));
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("version v1"), std::string::npos) << shell->screenText();
}

// Links planted at $$OUT. and every numbered name beside the menu: the
// output goes to the run directory, and the box shows it.
TEST_F(Neighbours, EveryOutputNamePlantedStillShowsTheOutput) {
    writeMenu({{"IDSORTIE", {"ROUTEMESSAGE", "echo 'sortie du programme'"}}});
    const std::string victim = dir.Write("victime", "garder ceci\n");
    for (int n = 0; n < 100; ++n) {
        const std::string name = dir / ("$$OUT." + (n == 0 ? std::string() : std::to_string(n)));
        ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0);
    }
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("sortie du programme", 5000)) << shell->screenText();
    EXPECT_EQ(ReadWholeFile(victim), "garder ceci\n");
    shell->type("\r");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), "OUT.").empty());
}

}  // namespace
}  // namespace vx
