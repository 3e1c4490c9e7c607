#include "platform/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx {
namespace {

// In a child of its own, so that the test process keeps its dispositions:
// every signal that would end the process silently is caught, SIGPIPE is
// ignored.
TEST(TerminalSignals, NoSignalEndsTheShellWithoutItsCleanUp) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstallTerminalSignals();
        const auto handler = [](int signal) {
            struct sigaction now {};
            sigaction(signal, nullptr, &now);
            return now.sa_handler;
        };
        int failures = 0;
        for (int signal : kTerminationSignals)
            failures += handler(signal) == SIG_DFL || handler(signal) == SIG_IGN;
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            failures += handler(signal) == SIG_DFL;
        for (int signal : kFatalSignals) failures += handler(signal) == SIG_DFL;
        failures += handler(SIGPIPE) != SIG_IGN;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vx
