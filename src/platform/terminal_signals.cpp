#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/descriptor_write.h"
#include "platform/run_file.h"

namespace vx {
namespace {

// Fixed size, because a handler must not allocate memory; CopySequence cuts longer sequences here.
constexpr size_t kMaxSequence = 512;

// Everything a handler touches is plain static storage, written only while
// `armed` is 0.
struct Restore {
    volatile sig_atomic_t armed = 0;
    int fd = -1;
    termios user{};
    termios raw{};
    char leave[kMaxSequence] = {};
    size_t leaveSize = 0;
    char enter[kMaxSequence] = {};
    size_t enterSize = 0;
};
Restore restore;

int wakePipe[2] = {-1, -1};
// Not cleared once set; a later termination signal overwrites the number of an earlier one.
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t resizedFlag = 0;
volatile sig_atomic_t continuedFlag = 0;
std::function<void(int)> shutdownHook;

// Saves errno because the interrupted code may be about to test it. A full pipe drops the byte
// harmlessly: it is readable already.
void Wake() {
    const int saved = errno;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
    }
    errno = saved;
}

// Leaves `armed` set, so that after a stop OnContinue can still set the modes again; callers that
// are finished with the terminal clear it themselves.
void RestoreNow() {
    if (!restore.armed) return;
    WriteAllToDescriptor(restore.fd, restore.leave, restore.leaveSize);
    tcsetattr(restore.fd, TCSANOW, &restore.user);
}

void OnTermination(int signal) {
    terminationSignal = signal;
    Wake();
}

void OnInterrupt(int) {}

void OnResize(int) {
    resizedFlag = 1;
    Wake();
}

// SA_NODEFER leaves the signal unblocked inside its own handler, so the raise at the end takes
// effect at once.
void OnFatal(int signal) {
    RemoveOpenRunFiles();
    RestoreNow();
    restore.armed = 0;
    // SA_RESETHAND put the default back: the signal now ends the process.
    raise(signal);
}

// Puts the default action of `signal` back and delivers it now, unblocked
// (async-signal-safe: the stop handler uses it too).
void RaiseWithDefaultAction(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A signal is blocked while its own handler runs; without this, the raise from OnStop would
    // stay pending until the handler returned.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}

void OnStop(int) {
    const int saved = errno;
    const bool wasArmed = restore.armed;
    RestoreNow();
    RaiseWithDefaultAction(SIGTSTP);  // stops here until SIGCONT
    struct sigaction again {};
    again.sa_handler = OnStop;
    // RaiseWithDefaultAction left the default in place, so without this the next SIGTSTP would
    // stop the process with the terminal modes still set.
    sigaction(SIGTSTP, &again, nullptr);
    if (wasArmed) continuedFlag = 1;
    errno = saved;
}

void OnContinue(int) {
    const int saved = errno;
    if (restore.armed) {
        tcsetattr(restore.fd, TCSANOW, &restore.raw);
        WriteAllToDescriptor(restore.fd, restore.enter, restore.enterSize);
        continuedFlag = 1;
        Wake();
    }
    errno = saved;
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void CopySequence(std::string_view from, char* to, size_t* size) {
    *size = std::min(from.size(), kMaxSequence);
    std::memcpy(to, from.data(), *size);
}

// A stack overflow leaves the fatal handler no stack to run on: it has one
// of its own (SIGSTKSZ is no constant with every C library).
constexpr size_t kAlternateStackSize = 64 * 1024;
alignas(16) char alternateStack[kAlternateStackSize];

bool stopsIgnored = false;

}  // namespace

void IgnoreStopRequests() {
    stopsIgnored = true;
    Install(SIGTSTP, SIG_IGN, 0);
}

void InstallTerminalSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    const int onStack = ::sigaltstack(&stack, nullptr) == 0 ? SA_ONSTACK : 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (int signal : kTerminationSignals) Install(signal, OnTermination, 0);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, OnTermination, 0);
    Install(SIGPIPE, SIG_IGN, 0);
    // Ctrl+C typed while the terminal is being handed over must not end the
    // shell; a handler (not SIG_IGN) so that children get the default back.
    Install(SIGINT, OnInterrupt, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
    for (int signal : kFatalSignals) Install(signal, OnFatal, SA_RESETHAND | SA_NODEFER | onStack);
    if (stopsIgnored) {
        Install(SIGTSTP, SIG_IGN, 0);
    } else {
        Install(SIGTSTP, OnStop, SA_RESTART);
    }
    Install(SIGCONT, OnContinue, SA_RESTART);
    std::atexit(RestoreArmedTerminal);
}

int SignalWakeFd() {
    return wakePipe[0];
}

// Drains the pipe before reading the flags: a signal arriving after the drain leaves a byte for
// the next wait, while draining last could swallow the byte of a signal not yet seen.
SignalNews TakeSignalNews() {
    char buffer[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
    SignalNews news;
    news.termination = terminationSignal;
    news.resized = resizedFlag != 0;
    news.continued = continuedFlag != 0;
    resizedFlag = 0;
    continuedFlag = 0;
    return news;
}

int PendingTerminationSignal() {
    return terminationSignal;
}

void SetShutdownHook(std::function<void(int)> hook) {
    shutdownHook = std::move(hook);
}

void FinishTermination(int signal) {
    if (shutdownHook) {
        // The hook runs once, even if it ends up here again.
        std::function<void(int)> hook = std::move(shutdownHook);
        shutdownHook = nullptr;
        hook(signal);
    }
    RemoveOpenRunFiles();
    RestoreArmedTerminal();
    RaiseWithDefaultAction(signal);
    // Fallback should the raise return, using the shell convention for exit status: SIGTERM (15)
    // gives 143.
    _exit(128 + signal);
}

void ArmTerminalRestore(int fd, const termios& user, std::string_view leave, const termios& raw,
                        std::string_view enter) {
    // Handlers test `armed` first, so it is cleared before the fields change and set again only
    // after both sequences are copied.
    restore.armed = 0;
    restore.fd = fd;
    restore.user = user;
    restore.raw = raw;
    CopySequence(leave, restore.leave, &restore.leaveSize);
    CopySequence(enter, restore.enter, &restore.enterSize);
    restore.armed = 1;
}

void DisarmTerminalRestore() {
    restore.armed = 0;
}

// Disarming makes a second call do nothing, as when the atexit handler runs after an explicit
// restore.
void RestoreArmedTerminal() {
    RestoreNow();
    restore.armed = 0;
}

}  // namespace vx
