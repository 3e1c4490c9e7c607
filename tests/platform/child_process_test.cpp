#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

ChildSpec Shell(const std::string& script) {
    ChildSpec spec;
    spec.program = HostPath("/bin/sh");
    spec.argv = {"sh", "-c", script};
    return spec;
}

TEST(RunChildProcess, StartedChildReportsItsExitStatusNotAnError) {
    const ChildRun run = RunChildProcess(Shell("exit 3"));
    EXPECT_EQ(run.startError, 0);
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 3);
}

TEST(RunChildProcess, StartFailuresComeBackThroughThePipe) {
    ChildSpec spec = Shell("");
    spec.program = HostPath("/nonexistent/velkorix-cmd");
    EXPECT_EQ(RunChildProcess(spec).startError, ENOENT);
    EXPECT_EQ(DosErrorForErrno(ENOENT), 2);
    testing::TempDir dir;
    const std::string plain = dir.Write("not-a-program", "text");
    spec.program = HostPath(plain);
    EXPECT_EQ(DosErrorForErrno(RunChildProcess(spec).startError), 5);
}

TEST(RunChildProcess, OutputGoesToTheRoutedFile) {
    testing::TempDir dir;
    ChildSpec spec = Shell("echo routed; echo more");
    spec.outputFile = HostPath(dir / "$$OUT.");
    EXPECT_EQ(RunChildProcess(spec).startError, 0);
    EXPECT_EQ(testing::ReadWholeFile(dir / "$$OUT."), "routed\nmore\n");
    spec.outputFile = HostPath(dir / "missing/out");
    EXPECT_EQ(RunChildProcess(spec).startError, ENOENT);
    spec.outputFile = HostPath();  // routed to a drive that is not mapped
    EXPECT_EQ(RunChildProcess(spec).startError, ENOENT);
}

TEST(RunChildProcess, EnvironmentChangesApplyToTheChildOnly) {
    testing::TempDir dir;
    ::setenv("VX_TEST_KEPT", "kept", 1);
    ::setenv("VX_TEST_GONE", "gone", 1);
    ChildSpec spec = Shell("echo \"$VX_TEST_KEPT/${VX_TEST_GONE-unset}/$VX_TEST_NEW\"");
    spec.environment = {{"VX_TEST_GONE", std::nullopt}, {"VX_TEST_NEW", "a b=c"}};
    spec.outputFile = HostPath(dir / "env");
    EXPECT_EQ(RunChildProcess(spec).startError, 0);
    EXPECT_EQ(testing::ReadWholeFile(dir / "env"), "kept/unset/a b=c\n");
    EXPECT_STREQ(::getenv("VX_TEST_GONE"), "gone");
    ::unsetenv("VX_TEST_KEPT");
    ::unsetenv("VX_TEST_GONE");
}

TEST(RunChildProcess, StoppedChildIsContinued) {
    const ChildRun run = RunChildProcess(Shell("kill -STOP $$; exit 4"));
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 4);
}

}  // namespace
}  // namespace vx
