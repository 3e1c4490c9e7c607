/*
 * Runs children through RunChildProcess and checks what they receive and report. Each test builds
 * a ChildSpec, usually with Shell, and adjusts its program, output descriptor or environment
 * before the run. The result keeps two things apart: startError, an errno value that is 0 once the
 * program has started, and waitStatus, the raw status to be taken apart with the wait macros.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "harness/temp_dir.h"
#include "platform/routed_output.h"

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
    // A nonzero exit is the program's own answer, so startError stays 0.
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
    // The file exists but cannot be executed, which maps to DOS error 5, unlike the missing
    // program above with 2.
    EXPECT_EQ(DosErrorForErrno(RunChildProcess(spec).startError), 5);
}

TEST(RunChildProcess, OutputGoesToTheGivenDescriptor) {
    testing::TempDir dir;
    RoutedOutputOpening opening = OpenPrivateOutput(HostPath(dir / "$$OUT."));
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    ChildSpec spec = Shell("echo routed; echo more");
    // The opening must outlive the run, since the child writes through the descriptor it holds.
    spec.outputFd = opening.output->Fd();
    EXPECT_EQ(RunChildProcess(spec).startError, 0);
    EXPECT_EQ(testing::ReadWholeFile(dir / "$$OUT."), "routed\nmore\n");
}

// The shell ignores SIGPIPE; its children get the default back.
TEST(RunChildProcess, ChildrenGetTheDefaultSigpipe) {
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);
    // An ignored signal stays ignored across exec, so without a reset in the child the kill would
    // do nothing and the script would go on to exit 3.
    const ChildRun run = RunChildProcess(Shell("kill -PIPE $$; exit 3"));
    sigaction(SIGPIPE, &saved, nullptr);
    ASSERT_TRUE(WIFSIGNALED(run.waitStatus)) << run.waitStatus;
    EXPECT_EQ(WTERMSIG(run.waitStatus), SIGPIPE);
}

TEST(RunChildProcess, EnvironmentChangesApplyToTheChildOnly) {
    testing::TempDir dir;
    ::setenv("VX_TEST_KEPT", "kept", 1);
    ::setenv("VX_TEST_GONE", "gone", 1);
    // The form ${NAME-unset} prints "unset" only for a variable that does not exist; an empty one
    // would print nothing.
    ChildSpec spec = Shell("echo \"$VX_TEST_KEPT/${VX_TEST_GONE-unset}/$VX_TEST_NEW\"");
    // A nullopt removes the variable, a string sets it. The value "a b=c" shows that blanks and a
    // second equals sign pass through unchanged.
    spec.environment = {{"VX_TEST_GONE", std::nullopt}, {"VX_TEST_NEW", "a b=c"}};
    RoutedOutputOpening output = OpenPrivateOutput(HostPath(dir / "env"));
    ASSERT_EQ(output.status, RunFileStatus::Open);
    spec.outputFd = output.output->Fd();
    EXPECT_EQ(RunChildProcess(spec).startError, 0);
    EXPECT_EQ(testing::ReadWholeFile(dir / "env"), "kept/unset/a b=c\n");
    EXPECT_STREQ(::getenv("VX_TEST_GONE"), "gone");
    ::unsetenv("VX_TEST_KEPT");
    ::unsetenv("VX_TEST_GONE");
}

TEST(RunChildProcess, StoppedChildIsContinued) {
    // The shell stops itself and can reach exit 4 only if it is sent SIGCONT; otherwise the wait
    // for its end would not return.
    const ChildRun run = RunChildProcess(Shell("kill -STOP $$; exit 4"));
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 4);
}

}  // namespace
}  // namespace vx
