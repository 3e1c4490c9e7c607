/*
 * Runs the run file against a real temporary directory: created, taken over when left behind,
 * refused when the name belongs to something else, and removed. The tests open a path through
 * RunFile::Open, check the status, then ask the disk itself with stat, access or a plain read. The
 * Opening owns the file object, so it stays in scope for as long as a test needs the file held.
 */
#include "platform/run_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "harness/temp_dir.h"

namespace vx {
namespace {

using testing::TempDir;

TEST(RunFile, OwnerOnlyLockedAndRemoved) {
    TempDir dir;
    const HostPath path(dir / "~ENU.BAT");
    RunFile::Opening opening = RunFile::Open(path);
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(opening.file.WriteAll("@ECHO OFF\r\n"));
    EXPECT_EQ(opening.file.ReadAll(), "@ECHO OFF\r\n");

    // A second holder in another process finds it busy.
    const pid_t child = fork();
    // _exit ends the child without running the destructors of the objects it inherited, and its
    // code carries the answer back: 0 for Busy, 1 for any other status.
    if (child == 0) _exit(RunFile::Open(path).status == RunFileStatus::Busy ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_TRUE(opening.file.Remove());
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(RunFile, LeftoverIsReusedAndTruncated) {
    TempDir dir;
    const std::string path = dir.Write("~ENU.BAT", "old text of a killed shell");
    // The looser mode makes the later check for 0600 show that Open tightens a file it finds, not
    // just one it creates.
    chmod(path.c_str(), 0644);
    RunFile::Opening opening = RunFile::Open(HostPath(path));
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    EXPECT_EQ(opening.file.ReadAll(), "");
    struct stat info {};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A name held by a file that is not ours is left alone, whatever it is:
// the caller takes its next name.
TEST(RunFile, FilesThatAreNotOursAreLeftAlone) {
    const struct {
        const char* what;
        std::function<void(const std::string& name, const std::string& victim)> plant;
    } cases[] = {
        {"symbolic link",
         [](auto& name, auto& victim) { ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0); }},
        {"hard link",
         [](auto& name, auto& victim) { ASSERT_EQ(link(victim.c_str(), name.c_str()), 0); }},
        {"other owner",
         [](auto& name, auto&) {
             std::ofstream(name) << "theirs";
             ASSERT_EQ(chown(name.c_str(), geteuid() + 1, getegid()), 0);
         }},
        {"FIFO", [](auto& name, auto&) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
        {"directory", [](auto& name, auto&) { ASSERT_EQ(mkdir(name.c_str(), 0700), 0); }},
    };
    for (const auto& c : cases) {
        // Giving a file to another owner takes root, so other users skip this case.
        if (std::string_view(c.what) == "other owner" && geteuid() != 0) continue;
        TempDir dir;
        const std::string victim = dir.Write("victim", "keep me");
        const std::string name = dir / "~ENU.BAT";
        // The mode is compared as well as the text: an Open that followed a link could chmod the
        // victim to 0600 and leave its bytes alone.
        struct stat before {};
        ASSERT_EQ(stat(victim.c_str(), &before), 0);
        c.plant(name, victim);
        const RunFile::Opening opening = RunFile::Open(HostPath(name));
        EXPECT_EQ(opening.status, RunFileStatus::Foreign) << c.what;
        EXPECT_EQ(testing::ReadWholeFile(victim), "keep me") << c.what;
        struct stat after {};
        ASSERT_EQ(stat(victim.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    }
}

TEST(RunFile, RegistryRemovesOpenFiles) {
    TempDir dir;
    const HostPath path(dir / "~ENU.SWP");
    RunFile::Opening opening = RunFile::Open(path);
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    // The Opening is still alive here, so the removal cannot come from its destruction.
    RemoveOpenRunFiles();
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vx
