#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace vx {
namespace {

// A background group may only take the terminal with SIGTTOU ignored.
void SetForegroundGroup(int terminalFd, pid_t group) {
    if (terminalFd < 0) return;
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &saved);
    tcsetpgrp(terminalFd, group);
    sigaction(SIGTTOU, &saved, nullptr);
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void BecomeChild(const ChildSpec& spec, char* const* argv, int outputFd,
                              int reportFd) {
    setpgid(0, 0);
    SetForegroundGroup(spec.terminalFd, getpid());
    for (int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGTERM, SIGHUP, SIGWINCH,
                       SIGCONT, SIGPIPE, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2}) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (outputFd >= 0 && dup2(outputFd, STDOUT_FILENO) < 0) {
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    }
    execv(spec.program.c_str(), argv);
    const int error = errno;
    (void)!write(reportFd, &error, sizeof error);
    _exit(127);
}

int ReadStartReport(int fd) {
    int error = 0;
    for (;;) {
        const ssize_t n = read(fd, &error, sizeof error);
        if (n < 0 && errno == EINTR) continue;
        return n == ssize_t(sizeof error) ? error : 0;
    }
}

}  // namespace

int ControllingTerminalFd() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isatty(fd)) return fd;
    }
    return -1;
}

int DosErrorForErrno(int error) {
    switch (error) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return 3;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return 5;
        case ENOMEM:
        case EAGAIN:
            return 8;
        case ENOEXEC:
            return 11;
        default:
            return 31;
    }
}

ChildRun RunChildProcess(const ChildSpec& spec) {
    ChildRun run;
    UniqueFd output;
    if (!spec.outputFile.empty()) {
        output =
            UniqueFd(open(spec.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (!output.Valid()) {
            run.startError = errno;
            return run;
        }
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.startError = errno;
        return run;
    }
    UniqueFd reportRead(pipeFds[0]), reportWrite(pipeFds[1]);
    std::vector<char*> argv;
    for (const std::string& word : spec.argv) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int terminalFd = spec.terminalFd >= 0 && isatty(spec.terminalFd) ? spec.terminalFd : -1;
    ChildSpec childSpec;
    childSpec.program = spec.program;
    childSpec.terminalFd = terminalFd;

    const pid_t pid = fork();
    if (pid < 0) {
        run.startError = errno;
        return run;
    }
    if (pid == 0) BecomeChild(childSpec, argv.data(), output.Get(), reportWrite.Get());
    reportWrite.Reset();
    output.Reset();
    setpgid(pid, pid);  // both sides set it, so neither waits for the other
    SetForegroundGroup(terminalFd, pid);
    run.startError = ReadStartReport(reportRead.Get());

    bool forwarded = false;
    for (;;) {
        const int signal = spec.pendingTermination ? spec.pendingTermination() : 0;
        if (signal != 0 && !forwarded) {
            kill(-pid, signal);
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
        run.waitStatus = status;
        break;
    }
    SetForegroundGroup(terminalFd, getpgrp());
    return run;
}

}  // namespace vx
