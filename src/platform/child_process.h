// Starting a program with the terminal handed to it, and waiting for it
// (RunInForeground: its own process group as the terminal's foreground
// group, a stopped child continued, a termination request passed on). What
// this adds: the start result, reported from the child through a
// close-on-exec pipe, and the routed standard output, applied with dup2.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/path_resolver.h"

namespace vx {

// A variable set (value) or removed (nullopt) in a child's environment.
struct EnvironmentChange {
    std::string name;
    std::optional<std::string> value;  // host bytes
    bool operator==(const EnvironmentChange&) const = default;
};

struct ChildSpec {
    HostPath program;
    std::vector<std::string> argv;  // host bytes, argv[0] included
    // Applied, in order, to a copy of this process's environment.
    std::vector<EnvironmentChange> environment;
    // When set (>= 0), the child's standard output: an open descriptor of
    // the caller's (routed output), as ` >target` would give.
    int outputFd = -1;
    // The terminal to hand over (-1: none, e.g. no controlling terminal).
    int terminalFd = -1;
    // When `from` is set (>= 0): a descriptor of the caller's that the child
    // gets at `as` (the caller's own stays close-on-exec).
    struct PassedFd {
        int from = -1;
        int as = -1;
    } passedFd;
};

struct ChildRun {
    // 0 once the program was started; otherwise the errno of what failed
    // (fork, exec), reported from the child through a
    // close-on-exec pipe.
    int startError = 0;
    int waitStatus = 0;  // as waitpid reports it, once started
};

ChildRun RunChildProcess(const ChildSpec& spec);

// How a child that ran ended: its exit code, or the signal that ended it.
struct ChildEnd {
    int exitCode = 0;
    int signal = 0;  // 0: it exited
    bool operator==(const ChildEnd&) const = default;
};
ChildEnd ChildEndOf(int waitStatus);

// This process's environment as "NAME=value" entries, with `changes` applied.
std::vector<std::string> ChildEnvironment(const std::vector<EnvironmentChange>& changes);
// The words as execve takes them: pointers into `words`, then nullptr.
std::vector<char*> ExecPointers(const std::vector<std::string>& words);
// What a child wrote to its close-on-exec report pipe before exec: the errno
// of what failed, or 0 when the pipe closed empty (the exec succeeded).
int ReadStartReport(int fd);

// Runs `program` in place of this process with `argv` (host bytes, argv[0]
// included). Returns only when that fails: the reason.
std::string ReplaceProcess(const std::string& program, const std::vector<std::string>& argv);

// The first of standard input, output and error that is a terminal, or -1.
int ControllingTerminalFd();

// A DOS error code for a failed start: 2 file not found, 3 path not found,
// 5 access denied, 8 not enough memory, 11 bad format, 31 any other failure.
int DosErrorForErrno(int error);

}  // namespace vx
