// Runs a child program as the terminal's foreground process group, so that
// Ctrl+C and Ctrl+Z reach the child only, and takes the terminal back when
// it ends. The caller hands the terminal over first (Console::suspend).
#pragma once

#include <functional>

namespace vx {

struct ChildOutcome {
    bool started = false;
    int error = 0;       // errno of a failed fork
    int waitStatus = 0;  // as waitpid reports it (WIFEXITED, WEXITSTATUS …)
};

// Forks; the child gets its own process group, becomes the foreground group
// of `terminalFd` (when it is a terminal; -1 for none), has default signal
// dispositions and an empty signal mask, and runs `inChild`, which should
// exec; if it returns, the child ends with status 127. The parent waits,
// continuing the child whenever it stops, passes a termination request on
// to the child's group, and finally makes its own group the foreground
// group again (SIGTTOU ignored while it does so).
ChildOutcome RunInForeground(int terminalFd, const std::function<void()>& inChild);

// In a forked child before it execs: default dispositions for every signal
// the shell handles or ignores, and an empty signal mask (async-signal-safe).
void ResetSignalsForChild();

}  // namespace vx
