/*
 * Starts real child processes through RunInForeground and judges them by the wait status it
 * returns, which has to be taken apart with the WIF macros. The function passed in runs inside the
 * child, so it reports what it saw through its exit code.
 */
#include "platform/terminal_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(RunInForeground, ReportsTheExitStatus) {
    const ChildOutcome outcome = RunInForeground(-1, [] { _exit(3); });
    ASSERT_TRUE(outcome.started);
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 3);
}

TEST(RunInForeground, ReturningFromTheChildIs127) {
    const ChildOutcome outcome = RunInForeground(-1, [] {});
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 127);
}

TEST(RunInForeground, StoppedChildIsContinued) {
    const ChildOutcome outcome = RunInForeground(-1, [] {
        raise(SIGTSTP);  // as Ctrl+Z would
        _exit(5);
    });
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 5);
}

TEST(RunInForeground, ChildHasItsOwnGroupAndDefaultSignals) {
    // An ignored signal stays ignored across fork, so finding SIG_DFL in the child shows that it
    // was reset there.
    signal(SIGINT, SIG_IGN);
    const pid_t parentGroup = getpgrp();
    const ChildOutcome outcome = RunInForeground(-1, [parentGroup] {
        struct sigaction action {};
        sigaction(SIGINT, nullptr, &action);
        const bool ownGroup = getpgrp() == getpid() && getpgrp() != parentGroup;
        _exit(ownGroup && action.sa_handler == SIG_DFL ? 0 : 1);
    });
    signal(SIGINT, SIG_DFL);
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 0);
}

}  // namespace
}  // namespace vx
