// Running the command interpreter on the batch file. The shell computes the
// command tail exactly as menu authors know it (it is shown and tested as a
// string), but starts the interpreter with an argument vector built from the
// tail's parts,
//     INTERP /C INTERP <options> /C <base> <word> ...
// (velkorix-cmd gets no words: the parameters and values go in its
// environment, out of every process list, and the batch file as an open
// descriptor), never through a shell and never
// by splitting the tail again, and applies
// ` >target` itself in the child. The result is the start result: 0 once the
// interpreter started, a DOS error code when it could not be, -5 when no
// swap file could be reserved. The child's exit status is not an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exec/argument_list.h"
#include "exec/run_values.h"
#include "exec/swap_space.h"
#include "platform/child_process.h"
#include "platform/path_resolver.h"

namespace vx {

inline constexpr int kNoSwapSpace = -5;

struct Interpreter {
    std::string shown;  // CP437: the value of COMSPEC, or the path of velkorix-cmd
    HostPath host;
    // velkorix-cmd: the batch lines keep references to the values, which go
    // with the parameters through VELKORIX_RUN_VALUES, and the batch file
    // is handed over as a descriptor. Another interpreter gets them as the
    // original wrote them: inline, and the parameters as words.
    bool takesRunValues = false;
    // COMSPEC names it: whether it takes the channel is asked at the first run.
    bool askPending = false;
};

// COMSPEC when it is set (asked later), otherwise velkorix-cmd beside
// `executablePath` (the running velkorix, a host path).
Interpreter FindInterpreter(std::string_view executablePath);

// What a program printed for kChannelProbe: only an answer naming a
// version counts, so a program that repeats its arguments does not pass.
struct ChannelAnswer {
    bool speaks = false;       // it names this shell's version
    std::string otherVersion;  // the version it named instead, or empty
};
ChannelAnswer ReadChannelAnswer(std::string_view output);

// Runs COMSPEC's program with the probe, out of the terminal's reach and
// killed after one second, and settles `interpreter.takesRunValues`.
// Returns the answer.
ChannelAnswer AskInterpreter(Interpreter& interpreter);

// shellOptions + " /C " + base, then " " + the argument text when there is
// one, then " >" + target when output is routed.
std::string CommandTail(std::string_view shellOptions, std::string_view batchBase,
                        const ArgumentList& arguments, std::optional<std::string_view> routeTarget);

// What the interpreter is started with.
struct ChildCommand {
    Interpreter interpreter;
    std::string shellOptions;        // " /E:1024" or empty
    HostPath batchBase;              // the run's base (the interpreter adds .BAT)
    std::vector<std::string> words;  // batch parameters as words (host bytes): another interpreter
    std::optional<RunValues> runValues;  // velkorix-cmd: parameters and values (host bytes)
    int outputFd = -1;                   // routed output, opened by the caller
    int batchFd = -1;                    // velkorix-cmd: the open, locked batch file, handed over
};

// INTERP /C INTERP <options> /C <base>, then the words.
std::vector<std::string> InterpreterArgv(const ChildCommand& command);
// VELKORIX_RUN_VALUES set to the run values (naming kBatchDescriptor), or
// removed when there are none.
std::vector<EnvironmentChange> InterpreterEnvironment(const ChildCommand& command);

// What RunChild does around the child: the terminal is handed over (with
// routed output the shell's screen stays) and taken back.
class TerminalHandOver {
  public:
    virtual ~TerminalHandOver() = default;
    virtual void Suspend(bool keepScreen) = 0;
    virtual void Resume() = 0;
};

// Reserves base + ".SWP" (base + ".1", ".2", ... while other shells hold
// them), runs the interpreter, releases the reservation. `ended`, when
// given, gets how the interpreter ended, or is reset when it did not
// start: the record of runs names it.
int SwapExec(const ChildCommand& command, const RunFilePlace& swapBase, SwapSpace& space,
             std::optional<ChildEnd>* ended = nullptr);

int RunChild(const ChildCommand& command, bool keepScreen, const RunFilePlace& swapBase,
             SwapSpace& space, TerminalHandOver& handOver,
             std::optional<ChildEnd>* ended = nullptr);

}  // namespace vx
