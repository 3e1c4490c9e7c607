/*
 * Prepares arguments and environment for exec, runs a program in the foreground and turns its
 * result into error numbers and exit codes. A child that cannot exec writes its errno into a
 * close-on-exec pipe; a successful exec closes that pipe silently, so an empty report means the
 * program started. ReadStartReport relies on this and gives the right answer only once the caller
 * has closed its own write end.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/terminal_child.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace vx {

// Waits until a number arrives or all write ends are closed. Anything but a whole int counts as a
// successful start.
int ReadStartReport(int fd) {
    int error = 0;
    for (;;) {
        const ssize_t n = read(fd, &error, sizeof error);
        if (n < 0 && errno == EINTR) continue;
        return n == ssize_t(sizeof error) ? error : 0;
    }
}

// Changes apply in order, so a later one for the same name wins, and one without a value removes
// the variable. The "=" belongs to the key: a change to PATH leaves PATHEXT alone.
std::vector<std::string> ChildEnvironment(const std::vector<EnvironmentChange>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    for (const EnvironmentChange& change : changes) {
        const std::string key = change.name + "=";
        std::erase_if(entries, [&](const std::string& e) { return e.rfind(key, 0) == 0; });
        if (change.value) entries.push_back(key + *change.value);
    }
    return entries;
}

// The pointers lead into the given strings, which must outlive them and stay unchanged. The
// closing null is how exec finds the end of the list.
std::vector<char*> ExecPointers(const std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Tries input, output and errors in that order, so a terminal is still found when some of them are
// redirected; -1 when none is a terminal.
int ControllingTerminalFd() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isatty(fd)) return fd;
    }
    return -1;
}

// Several errno values share one DOS code, so the way back is lost; whatever is not listed becomes
// 31.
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
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.startError = errno;
        return run;
    }
    UniqueFd reportRead(pipeFds[0]), reportWrite(pipeFds[1]);
    // Built before the child exists, because the child may not allocate. The environment strings
    // are kept in a variable since envp only points into them.
    std::vector<char*> argv = ExecPointers(spec.argv);
    const std::vector<std::string> environment = ChildEnvironment(spec.environment);
    std::vector<char*> envp = ExecPointers(environment);
    const int outputFd = spec.outputFd, reportFd = reportWrite.Get();
    const ChildSpec::PassedFd passed = spec.passedFd;
    const char* program = spec.program.c_str();

    // Runs in the child: only async-signal-safe calls, nothing allocated.
    // The output is placed first: the passed descriptor may take its number.
    const auto inChild = [&] {
        // A negative outputFd leaves standard output as it is.
        const bool output = outputFd < 0 || dup2(outputFd, STDOUT_FILENO) >= 0;
        // dup2 onto itself would keep close-on-exec.
        const bool handed =
            passed.from < 0 || (passed.from == passed.as ? fcntl(passed.as, F_SETFD, 0) == 0
                                                         : dup2(passed.from, passed.as) >= 0);
        if (output && handed) execve(program, argv.data(), envp.data());
        // Holds the reason of whichever step failed, a dup2, the fcntl or the exec, since a
        // failure skips the steps after it.
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
    };
    // The report is read once the child has ended: a successful exec closes
    // the pipe's write end in the child, a failed one writes errno first.
    const ChildOutcome outcome = RunInForeground(spec.terminalFd, inChild);
    // Without this the read below would wait forever, as the parent itself would keep the pipe
    // open. Reading this late is fine: one int fits in the pipe, so the child never had to wait
    // for a reader.
    reportWrite.Reset();
    if (!outcome.started) {
        run.startError = outcome.error;
        return run;
    }
    run.startError = ReadStartReport(reportRead.Get());
    run.waitStatus = outcome.waitStatus;
    return run;
}

// Returns only on failure, with the reason as text. The program must be a path, since execv does
// not search PATH, and the environment passes on unchanged.
std::string ReplaceProcess(const std::string& program, const std::vector<std::string>& argv) {
    std::vector<char*> pointers = ExecPointers(argv);
    execv(program.c_str(), pointers.data());
    return std::strerror(errno);
}

// An exit with status 3 gives {3, 0}; a death by signal 9 gives {0, 9}.
ChildEnd ChildEndOf(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return {0, WTERMSIG(waitStatus)};
    return {WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0, 0};
}

}  // namespace vx
