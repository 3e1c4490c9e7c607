#include "exec/swap_exec.h"

#include "platform/child_process.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"

namespace vx {

Interpreter FindInterpreter(std::string_view executablePath) {
    std::string path(executablePath);
    const std::size_t slash = path.rfind('/');
    path =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "velkorix-cmd";
    const HostPath own(path);
    if (const std::optional<std::string> comspec = GetEnvironment("COMSPEC");
        comspec && !comspec->empty()) {
        const HostPath host = ResolvePath(*comspec).host;
        return Interpreter{*comspec, host, SameHostFile(host, own)};
    }
    return Interpreter{HostToCp437(path).text, own, true};
}

std::string CommandTail(std::string_view shellOptions, std::string_view batchBase,
                        const ArgumentList& arguments,
                        std::optional<std::string_view> routeTarget) {
    std::string tail = std::string(shellOptions) + " /C " + std::string(batchBase);
    if (!arguments.Empty()) tail += " " + arguments.Text();
    if (routeTarget) tail += " >" + std::string(*routeTarget);
    return tail;
}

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

std::vector<EnvironmentChange> InterpreterEnvironment(const ChildCommand& command) {
    if (!command.runValues) return {{kRunValuesVariable, std::nullopt}};
    return {{kRunValuesVariable, EncodeRunValues(*command.runValues)}};
}

int SwapExec(const ChildCommand& command, const HostPath& swapBase, SwapSpace& space,
             std::optional<ChildEnd>* ended) {
    if (ended) ended->reset();
    if (ReserveNumberedSwap(swapBase, space) != SwapReserve::Reserved) return kNoSwapSpace;
    ChildSpec spec;
    spec.program = command.interpreter.host;
    spec.argv = InterpreterArgv(command);
    spec.environment = InterpreterEnvironment(command);
    spec.outputFd = command.outputFd;
    spec.terminalFd = ControllingTerminalFd();
    const ChildRun run = RunChildProcess(spec);
    space.Release();
    if (run.startError != 0) return DosErrorForErrno(run.startError);
    if (ended) *ended = ChildEndOf(run.waitStatus);
    return 0;
}

int RunChild(const ChildCommand& command, bool keepScreen, const HostPath& swapBase,
             SwapSpace& space, TerminalHandOver& handOver, std::optional<ChildEnd>* ended) {
    handOver.Suspend(keepScreen);
    const int result = SwapExec(command, swapBase, space, ended);
    handOver.Resume();
    return result;
}

}  // namespace vx
