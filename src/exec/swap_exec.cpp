/*
 * Chooses the command interpreter, finds out whether it takes run values through the environment,
 * and runs it on a batch file. FindInterpreter makes the choice, and AskInterpreter must settle a
 * choice marked askPending before `takesRunValues` can be relied on. RunChild hands the terminal
 * over around SwapExec, which holds a swap reservation for the time of the child and starts it
 * with the argument vector and environment built here.
 */
#include "exec/swap_exec.h"

#include "platform/background_program.h"
#include "platform/child_process.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"

namespace vx {

// Only the last path component is replaced: "/opt/bin/velkorix" gives "/opt/bin/velkorix-cmd", and
// a path without a slash gives the bare name.
Interpreter FindInterpreter(std::string_view executablePath) {
    std::string path(executablePath);
    const std::size_t slash = path.rfind('/');
    path =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "velkorix-cmd";
    const HostPath own(path);
    // An empty COMSPEC counts as unset. A set one starts out as not taking run values, with the
    // question still pending.
    if (const std::optional<std::string> comspec = GetEnvironment("COMSPEC");
        comspec && !comspec->empty()) {
        return Interpreter{*comspec, ResolvePath(*comspec).host, false, true};
    }
    return Interpreter{HostToCp437(path).text, own, true, false};
}

// One line end is dropped, so "velkorix-cmd channel v2\n" passes. Another version is kept only if
// it is 1 to 16 characters of the listed set; for anything else both fields keep their defaults,
// so arbitrary output does not end up in `otherVersion`.
ChannelAnswer ReadChannelAnswer(std::string_view output) {
    ChannelAnswer answer;
    if (output.ends_with('\n')) output.remove_suffix(1);
    if (output == kChannelProbe || !output.starts_with(kChannelAnswerStart)) return answer;
    const std::string_view version = output.substr(std::string_view(kChannelAnswerStart).size());
    if (version == kRunValuesVersion) {
        answer.speaks = true;
    } else if (!version.empty() && version.size() <= 16 &&
               version.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789._-") == std::string_view::npos) {
        answer.otherVersion = std::string(version);
    }
    return answer;
}

ChannelAnswer AskInterpreter(Interpreter& interpreter) {
    constexpr uint64_t kAnswerTimeMs = 1000;
    // Cleared before the probe runs, so the question counts as asked whatever comes of it.
    interpreter.askPending = false;
    BackgroundProgram probe;
    // Run as the interpreter would be, not searched on PATH.
    probe.program = interpreter.host.value.find('/') == std::string::npos
                        ? "./" + interpreter.host.value
                        : interpreter.host.value;
    probe.arguments = {kChannelProbe};
    probe.environment = {{kRunValuesVariable, std::nullopt}};
    probe.timeoutMs = kAnswerTimeMs;
    probe.inputFromNullDevice = true;
    // A probe that did not end as `exited`, such as one stopped by the time limit, gives the
    // default answer, and the interpreter is then treated as not taking run values.
    const BackgroundOutcome outcome = RunInBackground(probe);
    const ChannelAnswer answer =
        outcome.end == BackgroundEnd::exited ? ReadChannelAnswer(outcome.output) : ChannelAnswer{};
    interpreter.takesRunValues = answer.speaks;
    return answer;
}

// The options bring their own leading blank: " /E:1024", base "RUN", arguments "a b" and target
// "OUT" give " /E:1024 /C RUN a b >OUT".
std::string CommandTail(std::string_view shellOptions, std::string_view batchBase,
                        const ArgumentList& arguments,
                        std::optional<std::string_view> routeTarget) {
    std::string tail = std::string(shellOptions) + " /C " + std::string(batchBase);
    if (!arguments.Empty()) tail += " " + arguments.Text();
    if (routeTarget) tail += " >" + std::string(*routeTarget);
    return tail;
}

// The first entry is the program's own name; "/C" and the name again form the nested call. Only
// the options need converting from CP437, since the base and the words are host bytes already. A
// word stays one argument even when it holds blanks.
std::vector<std::string> InterpreterArgv(const ChildCommand& command) {
    const std::string& interp = command.interpreter.host.value;
    std::vector<std::string> argv{interp, "/C", interp};
    for (const std::string& option : SplitOnBlanks(command.shellOptions)) {
        argv.push_back(Cp437ToHost(option));
    }
    argv.push_back("/C");
    argv.push_back(command.batchBase.value);
    argv.insert(argv.end(), command.words.begin(), command.words.end());
    return argv;
}

// Without run values the variable is removed, so one inherited by the shell does not reach the
// interpreter. Otherwise a copy gets the descriptor number, replacing whatever the caller had set.
std::vector<EnvironmentChange> InterpreterEnvironment(const ChildCommand& command) {
    if (!command.runValues) return {{kRunValuesVariable, std::nullopt}};
    RunValues values = *command.runValues;
    values.batchDescriptor = kBatchDescriptor;
    return {{kRunValuesVariable, EncodeRunValues(values)}};
}

int SwapExec(const ChildCommand& command, const RunFilePlace& swapBase, SwapSpace& space,
             std::optional<ChildEnd>* ended) {
    // Reset before the first return, so that an earlier run's end is not taken for this one's.
    if (ended) ended->reset();
    if (ReserveNumberedSwap(swapBase, space) != SwapReserve::Reserved) return kNoSwapSpace;
    ChildSpec spec;
    spec.program = command.interpreter.host;
    spec.argv = InterpreterArgv(command);
    spec.environment = InterpreterEnvironment(command);
    spec.outputFd = command.outputFd;
    // The batch file must arrive at the same number that InterpreterEnvironment announces as FD.
    if (command.runValues) spec.passedFd = {command.batchFd, kBatchDescriptor};
    spec.terminalFd = ControllingTerminalFd();
    const ChildRun run = RunChildProcess(spec);
    // Released before the start error is looked at, so a failed start gives the reservation back
    // too.
    space.Release();
    if (run.startError != 0) return DosErrorForErrno(run.startError);
    if (ended) *ended = ChildEndOf(run.waitStatus);
    return 0;
}

// Resume follows whichever result SwapExec returns, so the terminal is also taken back when no
// swap file could be reserved and no child ran.
int RunChild(const ChildCommand& command, bool keepScreen, const RunFilePlace& swapBase,
             SwapSpace& space, TerminalHandOver& handOver, std::optional<ChildEnd>* ended) {
    handOver.Suspend(keepScreen);
    const int result = SwapExec(command, swapBase, space, ended);
    handOver.Resume();
    return result;
}

}  // namespace vx
