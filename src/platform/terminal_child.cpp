#include "platform/terminal_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal_signals.h"

namespace vx {
namespace {

// Gives the terminal to `group`; a background process may only do that with
// SIGTTOU ignored.
void SetForegroundGroup(int terminalFd, pid_t group) {
    if (terminalFd < 0) return;
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &saved);
    tcsetpgrp(terminalFd, group);
    sigaction(SIGTTOU, &saved, nullptr);
}

[[noreturn]] void BecomeChild(int terminalFd, const std::function<void()>& inChild) {
    setpgid(0, 0);
    SetForegroundGroup(terminalFd, getpid());
    ResetSignalsForChild();
    inChild();
    _exit(127);
}

}  // namespace

void ResetSignalsForChild() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int signal : {SIGINT, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCONT, SIGPIPE, SIGCHLD})
        sigaction(signal, &fallback, nullptr);
    for (int signal : kTerminationSignals) sigaction(signal, &fallback, nullptr);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &fallback, nullptr);
    // Not the shell's clean-up: a crash here must not remove its run files.
    for (int signal : kFatalSignals) sigaction(signal, &fallback, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

ChildOutcome RunInForeground(int terminalFd, const std::function<void()>& inChild) {
    ChildOutcome outcome;
    if (terminalFd >= 0 && !isatty(terminalFd)) terminalFd = -1;
    const pid_t pid = fork();
    if (pid < 0) {
        outcome.error = errno;
        return outcome;
    }
    if (pid == 0) BecomeChild(terminalFd, inChild);
    outcome.started = true;
    setpgid(pid, pid);  // both sides set it, so neither waits for the other
    SetForegroundGroup(terminalFd, pid);
    bool forwarded = false;
    for (;;) {
        const int signal = PendingTerminationSignal();
        if (signal != 0 && !forwarded) {
            // A closed terminal is passed on as such, any other request as
            // the plain one (a SIGQUIT or SIGXCPU meant the shell).
            kill(-pid, signal == SIGHUP ? SIGHUP : SIGTERM);
            kill(-pid, SIGCONT);
            forwarded = true;
        }
        int status = 0;
        const pid_t done = waitpid(pid, &status, WUNTRACED);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) break;
        if (WIFSTOPPED(status)) {
            // Ctrl+Z in the child: nobody else could continue it.
            SetForegroundGroup(terminalFd, pid);
            kill(-pid, SIGCONT);
            continue;
        }
        outcome.waitStatus = status;
        break;
    }
    SetForegroundGroup(terminalFd, getpgrp());
    return outcome;
}

}  // namespace vx
