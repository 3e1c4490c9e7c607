#include "platform/run_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    chmod(path.c_str(), 0644);
    RunFile::Opening opening = RunFile::Open(HostPath(path));
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    EXPECT_EQ(opening.file.ReadAll(), "");
    struct stat info {};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RunFile, SymbolicLinksAreRefused) {
    TempDir dir;
    const std::string target = dir.Write("victim", "keep me");
    const std::string link = dir / "~ENU.BAT";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const RunFile::Opening opening = RunFile::Open(HostPath(link));
    EXPECT_EQ(opening.status, RunFileStatus::Error);
    EXPECT_EQ(opening.error, ELOOP);
    EXPECT_EQ(testing::ReadWholeFile(target), "keep me");
}

TEST(RunFile, RegistryRemovesOpenFiles) {
    TempDir dir;
    const HostPath path(dir / "~ENU.SWP");
    RunFile::Opening opening = RunFile::Open(path);
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    RemoveOpenRunFiles();
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vx
