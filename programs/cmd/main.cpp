// velkorix-cmd: the command interpreter that runs the shell's batch files
// when COMSPEC is not set. The batch file becomes one /bin/sh script in an
// unlinked owner-only file, sourced as `sh -c '. /dev/fd/N' NAME` in place
// of this process; its status is ours. Started by the shell, the batch
// parameters and the values the lines refer to come from
// VELKORIX_RUN_VALUES, which is removed before anything runs, and the batch
// file is the descriptor it names, never a name looked up.
//
// Exit status of its own failures: 1 for a wrong argument vector or a
// malformed VELKORIX_RUN_VALUES, 127 when the batch file does not exist, 126
// when it cannot be read, a line is refused or /bin/sh cannot be started.
#include <iostream>
#include <string>
#include <vector>

#include "exec/batch_script.h"
#include "exec/interpreter_args.h"
#include "exec/run_values.h"
#include "host.h"
#include "platform/anonymous_file.h"
#include "platform/batch_terminal_verbs.h"
#include "platform/child_process.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/passed_file.h"
#include "platform/readonly_file.h"

namespace {

constexpr int kUsageError = 1;
constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;

int Fail(int status, const std::string& message) {
    std::cerr << vx::cmd::kProgramName << ": " << message << '\n';
    return status;
}

bool HoldsNul(const vx::RunValues& values) {
    const auto nul = [](const std::string& value) { return value.find('\0') != std::string::npos; };
    for (const std::string& parameter : values.parameters) {
        if (nul(parameter)) return true;
    }
    for (const auto& [name, value] : values.values) {
        if (nul(value)) return true;
    }
    return false;
}

// The run's values: from the shell's variable (taken out of the environment
// here, with any variable of the reserved names), else the arguments.
struct Values {
    vx::RunValues values;
    bool fromShell = false;  // the batch file then comes as a descriptor
    std::string error;
};
Values TakeRunValues(const vx::InterpreterCall& call) {
    const std::optional<std::string> encoded = vx::GetHostEnvironment(vx::kRunValuesVariable);
    vx::RemoveHostEnvironment(vx::kRunValuesVariable);
    vx::RemoveHostEnvironment(vx::kReservedVariablePrefix, vx::EnvironmentRemoval{true});
    if (!encoded) return {vx::RunValues{call.params, {}}, false, ""};
    const std::string variable = vx::kRunValuesVariable;
    if (!call.params.empty())
        return {{}, true, "parameters given both in " + variable + " and as arguments"};
    vx::DecodedRunValues decoded = vx::DecodeRunValues(*encoded);
    if (!decoded.values) return {{}, true, variable + ": " + decoded.error};
    if (HoldsNul(*decoded.values)) return {{}, true, variable + ": a value holds a NUL byte"};
    if (decoded.values->batchDescriptor < 0)
        return {{}, true, variable + ": no FD of the batch file"};
    return {std::move(*decoded.values), true, ""};
}

// Started by the shell, the batch file is the descriptor it handed over,
// never a name: a file planted under the name is not read.
vx::cmd::BatchFile TakePassedBatch(const std::string& name, int fd) {
    vx::cmd::BatchFile file;
    file.path = name;
    vx::PassedFileRead read = vx::ReadPassedFile(fd, vx::cmd::kMaxBatchBytes);
    if (!read.text) {
        file.status = vx::cmd::BatchRead::Unreadable;
        file.error = "the batch file handed over: " + read.error;
        return file;
    }
    file.status = vx::cmd::BatchRead::Ok;
    file.text = std::move(*read.text);
    return file;
}

int RunBatch(const vx::InterpreterCall& call, const char* argv0) {
    Values taken = TakeRunValues(call);
    if (!taken.error.empty()) return Fail(kUsageError, taken.error);
    const vx::cmd::BatchFile file = taken.fromShell
                                        ? TakePassedBatch(call.batch, taken.values.batchDescriptor)
                                        : vx::cmd::ReadBatchFile(call.batch);
    if (file.status == vx::cmd::BatchRead::NotFound) {
        return Fail(kNotFound, call.batch + ": batch file not found");
    }
    if (file.status == vx::cmd::BatchRead::Unreadable) {
        return Fail(kCannotRun, file.path + ": " + file.error);
    }
    if (file.text.find('\0') != std::string::npos) {
        return Fail(kCannotRun, file.path + ": holds a NUL byte, not a batch file");
    }
    vx::AnonymousFile script = vx::AnonymousFile::Create();
    if (!script.Valid()) return Fail(kCannotRun, script.Error());

    vx::BatchScriptOptions options;
    options.interpreterPath = vx::RunningExecutablePath(argv0 != nullptr ? argv0 : "");
    options.values = std::move(taken.values);
    options.batchName = call.batch;
    options.scriptDescriptor = script.Fd();
    // The text is CP437; the shell reads it in the host's charset.
    const vx::BatchScript translated =
        vx::TranslateBatchToShell(vx::Cp437ToHost(file.text), options);
    if (!translated.error.empty()) {
        return Fail(kCannotRun, file.path + ": " + translated.error + "; nothing was run");
    }
    if (!script.Fill(translated.script)) return Fail(kCannotRun, script.Error());

    const std::vector<std::string> argv{"sh", "-c", ". " + script.DevicePath(), call.batch};
    const std::string error = vx::ReplaceProcess("/bin/sh", argv);
    return Fail(kCannotRun, "cannot start /bin/sh for " + file.path + ": " + error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--cls") return vx::ClearScreen();
    if (!args.empty() && args[0] == "--pause") return vx::PauseForKey();
    if (args.size() == 1 && args[0] == vx::kChannelProbe) {
        std::cout << vx::kChannelAnswerStart << vx::kRunValuesVersion << '\n';
        return 0;
    }

    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    const vx::InterpreterArgs parsed = vx::ParseInterpreterArgs(
        args, [argv0](std::string_view word) { return vx::cmd::IsSelf(word, argv0); });
    if (!parsed.call) return Fail(kUsageError, parsed.error);
    return RunBatch(*parsed.call, argv0);
}
