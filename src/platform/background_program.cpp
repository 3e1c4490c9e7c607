/*
 * Starts a helper program in its own session, feeds it input, collects what it prints and reports
 * how it ended. The constructor finds the program, makes the pipes, forks and learns through a
 * report pipe whether exec worked. Write and Finish then drive the run through Step, which polls
 * the pipes in short waits, so that a full output pipe cannot stall the handing over of input.
 * Every Step first asks OutOfTime, which kills the program when this process should end or the
 * deadline has passed. reaped_ guards the process id: once it is set, no signal is sent to that
 * number again.
 */
#include "platform/background_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "platform/child_process.h"
#include "platform/monotonic_clock.h"
#include "platform/sigpipe_held.h"
#include "platform/terminal_child.h"
#include "platform/terminal_signals.h"

namespace vx {
namespace {

// The longest single wait in poll: a termination request or the deadline is noticed about this
// soon, even when the program is silent.
constexpr int kStepMs = 50;

// Both ends above the standard descriptors, so that the child's dup2 onto
// 0, 1 and 2 can never overwrite a pipe it still needs (the shell may run
// with one of them closed).
bool HighPipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
    // If descriptor 0 is closed, pipe2 may hand out 0 itself; it is then duplicated to the lowest
    // free number from 3 up. The caller's two descriptors are set only once both ends are in
    // place.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    UniqueFd low[2] = {UniqueFd(fds[0]), UniqueFd(fds[1])};
    for (int i = 0; i < 2; ++i) {
        if (low[i].Get() > STDERR_FILENO) continue;
        const int high = fcntl(low[i].Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (high < 0) return false;
        low[i] = UniqueFd(high);
    }
    readEnd = std::move(low[0]);
    writeEnd = std::move(low[1]);
    return true;
}

void SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The check for a regular file matters because a directory usually passes the X_OK test too.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Reads what `fd` holds now into `into` (bounded); closes it at its end.
void Drain(UniqueFd& fd, std::string& into) {
    // Needs a non-blocking descriptor, or the read after the last byte would wait. The text stops
    // growing at the limit but reading goes on, so the program never blocks on a full pipe: with
    // 65000 bytes held and 4096 read, 536 are kept and 3560 dropped.
    std::array<char, 4096> buffer{};
    while (fd.Valid()) {
        const ssize_t n = read(fd.Get(), buffer.data(), buffer.size());
        if (n > 0) {
            const std::size_t room = kCapturedOutputMax - std::min(kCapturedOutputMax, into.size());
            into.append(buffer.data(), std::min<std::size_t>(room, std::size_t(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        fd.Reset();
    }
}

}  // namespace

// With PATH "/usr/bin::/bin", the name lp is tried as /usr/bin/lp, ./lp and /bin/lp, in that
// order. A name holding a slash is checked as it stands and PATH is not read. The default list
// serves only when PATH is unset.
std::optional<std::string> FindProgramOnPath(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        const std::string path(name);
        return IsExecutableFile(path) ? std::optional(path) : std::nullopt;
    }
    const char* variable = std::getenv("PATH");
    const std::string_view path = variable ? variable : "/bin:/usr/bin";
    std::size_t start = 0;
    for (;;) {
        // The last entry has no colon after it: find gives npos, which min turns into the end of
        // the text, and that ends the loop below.
        const std::size_t end = std::min(path.find(':', start), path.size());
        std::string directory(path.substr(start, end - start));
        if (directory.empty()) directory = ".";  // an empty entry is the current directory
        const std::string candidate = directory + "/" + std::string(name);
        if (IsExecutableFile(candidate)) return candidate;
        if (end == path.size()) return std::nullopt;
        start = end + 1;
    }
}

BackgroundRun::BackgroundRun(const BackgroundProgram& program) {
    // Set before the search and the fork, so that starting up counts against the time limit.
    deadline_ = MonotonicMilliseconds() + program.timeoutMs;
    const std::optional<std::string> found = FindProgramOnPath(program.program);
    if (!found) {
        outcome_.startError = ENOENT;
        return;
    }
    UniqueFd childInput, childOutput, childErrors, reportRead, reportWrite;
    if (program.inputFromNullDevice) childInput = UniqueFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if ((program.inputFromNullDevice ? !childInput.Valid() : !HighPipe(childInput, input_)) ||
        !HighPipe(output_, childOutput) || !HighPipe(errors_, childErrors) ||
        !HighPipe(reportRead, reportWrite)) {
        outcome_.startError = errno;
        return;
    }
    // The argument and environment lists are built before the fork, since the child may not
    // allocate. The pointer lists point into these strings, which must therefore stay unchanged
    // until exec. The program sees its name as the caller gave it, not the path found.
    std::vector<std::string> words{program.program};
    words.insert(words.end(), program.arguments.begin(), program.arguments.end());
    const std::vector<char*> argv = ExecPointers(words);
    const std::vector<std::string> environment = ChildEnvironment(program.environment);
    const std::vector<char*> envp = ExecPointers(environment);

    const pid_t pid = fork();
    if (pid < 0) {
        outcome_.startError = errno;
        return;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        setsid();
        ResetSignalsForChild();
        if (dup2(childInput.Get(), STDIN_FILENO) >= 0 &&
            dup2(childOutput.Get(), STDOUT_FILENO) >= 0 &&
            dup2(childErrors.Get(), STDERR_FILENO) >= 0)
            execve(found->c_str(), argv.data(), envp.data());
        // Reached when a dup2 or the exec failed; errno is saved before another call can change
        // it.
        const int error = errno;
        (void)!write(reportWrite.Get(), &error, sizeof error);
        // Unlike exit, this runs none of the exit handlers inherited from the parent and flushes
        // none of its stdio buffers a second time.
        _exit(127);
    }
    pid_ = pid;
    // The parent must drop its copies of the child's ends: while it held reportWrite, the read
    // below would never see the end of the pipe, and neither would later reads of the output.
    childInput.Reset();
    childOutput.Reset();
    childErrors.Reset();
    reportWrite.Reset();
    // The report pipe closes at a successful exec; a failed one sends errno.
    outcome_.startError = ReadStartReport(reportRead.Get());
    if (outcome_.startError != 0) {
        // The child is already on its way out, so this wait is short. TryReap records an ordinary
        // exit with 127, hence the end is set after it; pid_ at -1 then makes Started false.
        TryReap(0);
        outcome_.end = BackgroundEnd::notStarted;
        pid_ = -1;
        return;
    }
    // Only the parent's ends change. Each end of a pipe has its own status flags, so the program
    // still gets ordinary blocking streams.
    for (const UniqueFd* fd : {&input_, &output_, &errors_}) {
        if (fd->Valid()) SetNonBlocking(fd->Get());
    }
}

BackgroundRun::~BackgroundRun() {
    if (Started() && !reaped_) Kill(BackgroundEnd::interrupted);
}

// More than a question: a true answer means the program has been killed and its pipes closed. A
// termination request is looked at first and so wins over an expired deadline.
bool BackgroundRun::OutOfTime() {
    if (PendingTerminationSignal() != 0) {
        Kill(BackgroundEnd::interrupted);
        return true;
    }
    if (MonotonicMilliseconds() >= deadline_) {
        Kill(BackgroundEnd::timedOut);
        return true;
    }
    return false;
}

void BackgroundRun::Kill(BackgroundEnd why) {
    if (reaped_) return;
    // setsid made the child the leader of a group bearing its own id, so the negative number also
    // reaches helpers it started that stayed in that group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    // Must come before the end is set: TryReap would otherwise replace the reason with
    // "signalled".
    TryReap(0);
    outcome_.end = why;
    input_.Reset();
    output_.Reset();
    errors_.Reset();
}

// With options 0 this waits until the child ends; with WNOHANG it returns false while the child
// still runs.
bool BackgroundRun::TryReap(int options) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, options);
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) return false;
        reaped_ = true;
        if (done < 0) return true;  // not ours any more: nothing to learn
        if (WIFEXITED(status)) {
            outcome_.end = BackgroundEnd::exited;
            outcome_.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            outcome_.end = BackgroundEnd::signalled;
            outcome_.signal = WTERMSIG(status);
        }
        return true;
    }
}

bool BackgroundRun::Step(std::string_view& input, int maxWaitMs) {
    if (OutOfTime()) return false;
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    // Input is polled only while bytes remain; an idle writable pipe would make poll return at
    // once, again and again.
    if (input_.Valid() && !input.empty()) fds[count++] = {input_.Get(), POLLOUT, 0};
    if (output_.Valid()) fds[count++] = {output_.Get(), POLLIN, 0};
    if (errors_.Valid()) fds[count++] = {errors_.Get(), POLLIN, 0};
    const uint64_t left = deadline_ - MonotonicMilliseconds();
    const int wait = int(std::min<uint64_t>(left, uint64_t(maxWaitMs)));
    // After an interruption the revents fields are still zero, so the loop below does nothing and
    // the caller steps again.
    if (poll(fds.data(), count, wait) < 0 && errno != EINTR) return false;
    for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == input_.Get()) {
            const SigpipeHeld held;
            const ssize_t n = write(input_.Get(), input.data(), input.size());
            if (n > 0) {
                // The pipe may take only part. The view is the caller's own, so Write goes on from
                // the first byte not yet taken.
                input.remove_prefix(std::size_t(n));
            } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                // The run goes on after a failed write, so that the program's error text can still
                // be collected; Write stops at its next turn, when it finds the input closed.
                outcome_.writeError = errno;
                input_.Reset();
            }
        } else {
            Drain(fds[i].fd == output_.Get() ? output_ : errors_,
                  fds[i].fd == output_.Get() ? outcome_.output : outcome_.errors);
        }
    }
    return true;
}

bool BackgroundRun::Write(std::string_view bytes) {
    if (!Started() || reaped_) return false;
    while (!bytes.empty()) {
        if (!input_.Valid()) {
            if (outcome_.writeError == 0) outcome_.writeError = EPIPE;
            return false;
        }
        if (!Step(bytes, kStepMs)) return false;
    }
    return true;
}

BackgroundOutcome BackgroundRun::Finish() {
    if (!Started()) return outcome_;
    // A program that reads to the end of its input would not finish while this end stayed open.
    input_.Reset();
    std::string_view none;
    // The program may end while something it started keeps its output
    // open: its own end is what counts.
    while (!reaped_ && !TryReap(WNOHANG)) {
        if (output_.Valid() || errors_.Valid()) {
            if (!Step(none, kStepMs)) break;
        } else {
            if (OutOfTime()) break;
            // With both output pipes closed there is nothing to poll, so the end is looked for
            // every 5 ms instead.
            const timespec nap{0, 5 * 1000 * 1000};
            nanosleep(&nap, nullptr);
        }
    }
    // Picks up what was written between the last poll and the program's end. After a kill the
    // pipes are already closed and this does nothing.
    Drain(output_, outcome_.output);
    Drain(errors_, outcome_.errors);
    output_.Reset();
    errors_.Reset();
    return outcome_;
}

BackgroundOutcome RunInBackground(const BackgroundProgram& program, std::string_view input) {
    BackgroundRun run(program);
    // The result can be ignored: Finish returns the outcome with any write error in it.
    run.Write(input);
    return run.Finish();
}

}  // namespace vx
