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
        // Fatal handlers run on the alternate stack, which is there.
        for (int signal : kFatalSignals) {
            struct sigaction now {};
            sigaction(signal, nullptr, &now);
            failures += (now.sa_flags & SA_ONSTACK) == 0;
        }
        stack_t stack{};
        failures += sigaltstack(nullptr, &stack) != 0 || (stack.ss_flags & SS_DISABLE) != 0 ||
                    stack.ss_size < size_t(MINSIGSTKSZ);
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
