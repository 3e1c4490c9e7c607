// Running a helper program (lp, lpstat) out of the user's sight: its own
// session, so it has no controlling terminal and no key reaches it; its
// standard input from a pipe; its output and errors captured, never shown;
// a time limit after which it is killed with its process group and reaped.
// Writes to a program that stopped reading fail with EPIPE, whatever the
// process does with SIGPIPE; interruptions by signals are retried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"
#include "platform/unique_fd.h"

namespace vx {

struct BackgroundProgram {
    // Found on PATH as execvp would, unless it holds a '/'.
    std::string program;                 // host bytes
    std::vector<std::string> arguments;  // after argv[0], each one word
    std::vector<EnvironmentChange> environment;
    uint64_t timeoutMs = 10000;  // from the start to the end of the run
    // Standard input from the null device, not a pipe: nothing to hand over.
    bool inputFromNullDevice = false;
};

// Each captured stream keeps at most this much; the rest is read and dropped.
inline constexpr std::size_t kCapturedOutputMax = 64 * 1024;

enum class BackgroundEnd {
    exited,       // exitCode holds its status
    signalled,    // ended by `signal`
    timedOut,     // killed when the time ran out
    interrupted,  // killed because this process was asked to end
    notStarted,   // startError says why (ENOENT: not found on PATH)
};

struct BackgroundOutcome {
    BackgroundEnd end = BackgroundEnd::notStarted;
    int startError = 0;
    int exitCode = 0;
    int signal = 0;
    // errno when the input could not be handed over whole (EPIPE: the
    // program stopped reading).
    int writeError = 0;
    std::string output;
    std::string errors;

    bool Succeeded() const {
        return end == BackgroundEnd::exited && exitCode == 0 && writeError == 0;
    }
};

class BackgroundRun {
  public:
    explicit BackgroundRun(const BackgroundProgram& program);
    // A run not finished is killed and reaped.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool Started() const { return pid_ > 0; }
    // Hands `bytes` to the program's standard input, reading its output
    // meanwhile; false once it stopped reading, the time ran out or this
    // process was asked to end (Finish says which).
    bool Write(std::string_view bytes);
    // Closes the program's input and waits, within the time left, for its end.
    BackgroundOutcome Finish();

  private:
    bool Step(std::string_view& input, int maxWaitMs);
    bool TryReap(int options);
    void Kill(BackgroundEnd why);
    bool OutOfTime();

    BackgroundOutcome outcome_;
    int pid_ = -1;
    bool reaped_ = false;
    uint64_t deadline_ = 0;
    UniqueFd input_, output_, errors_;
};

// Starts, hands over the whole input, finishes.
BackgroundOutcome RunInBackground(const BackgroundProgram& program, std::string_view input = {});

// Where `name` lies on PATH (as execvp searches it: an executable regular
// file), or nullopt.
std::optional<std::string> FindProgramOnPath(std::string_view name);

}  // namespace vx
