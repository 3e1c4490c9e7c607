// Signals and the terminal. Handlers only set flags, write to a self-pipe
// and, where the process is about to stop or die, undo the terminal modes
// with async-signal-safe calls. Everything else runs in the main loop.
//
//   every signal whose default  a termination request: the main loop runs the
//   ends the process (below)    shutdown hook, removes the run files, restores
//                               the terminal and ends the process by the same
//                               signal
//   SIGINT                      nothing (Ctrl+C belongs to the child)
//   SIGPIPE                     ignored (a write to a closed pipe fails
//                               instead); children get the default back
//   SIGSEGV, SIGBUS, SIGFPE,    run files removed, terminal restored, then
//   SIGILL, SIGABRT, SIGSYS,    the signal raised again; on a stack of its
//   SIGTRAP                     own, so that a stack overflow is handled too
//   SIGTSTP                     terminal restored, process stopped; on SIGCONT
//                               the modes are set again and the screen redrawn
//   SIGWINCH                    size change noted
#pragma once

#include <signal.h>
#include <termios.h>

#include <functional>
#include <string_view>

namespace vx {

// Those whose default ends the process, besides the real-time signals
// (SIGRTMIN to SIGRTMAX, not constants), which are termination requests too.
inline constexpr int kTerminationSignals[] = {
    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
inline constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Installs the handlers once per process (also an atexit restore).
void InstallTerminalSignals();
// From now on SIGTSTP is ignored, before or after the handlers are
// installed: a restricted shell never stops into the shell that started it.
void IgnoreStopRequests();

// Read end of the self-pipe: readable when a signal has news.
int SignalWakeFd();

struct SignalNews {
    int termination = 0;  // signal number of a termination request, or 0
    bool resized = false;
    bool continued = false;  // resumed after a stop: modes set again, redraw
};
// What happened since the last call; drains the self-pipe.
SignalNews TakeSignalNews();

// The termination signal received so far (stays set), or 0.
int PendingTerminationSignal();

// Runs on a termination request before the terminal is restored: the shell
// writes its configuration and recovery files here.
void SetShutdownHook(std::function<void(int signal)> hook);

// Runs the shutdown hook, restores the terminal and ends the process by
// `signal` (so the parent sees how it ended).
[[noreturn]] void FinishTermination(int signal);

// What undoes the terminal's modes and what sets them again, for the
// handlers. While armed, a fatal signal, a stop or exit() restores `user`
// and writes `leave`; SIGCONT sets `raw` and writes `enter`.
void ArmTerminalRestore(int fd, const termios& user, std::string_view leave, const termios& raw,
                        std::string_view enter);
void DisarmTerminalRestore();
// Restores now, if armed, and disarms (async-signal-safe).
void RestoreArmedTerminal();

}  // namespace vx
