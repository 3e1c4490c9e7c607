// velkorix-cmd: the command interpreter that runs the shell's batch files
// when COMSPEC is not set. The batch file becomes one /bin/sh script, run as
// `sh -c SCRIPT NAME P1 ...` in place of this process; its status is ours.
//
// Exit status of its own failures: 1 for a wrong argument vector, 127 when
// the batch file does not exist, 126 when it cannot be read or run.
#include <iostream>
#include <string>
#include <vector>

#include "exec/batch_script.h"
#include "exec/interpreter_args.h"
#include "host.h"
#include "platform/batch_terminal_verbs.h"
#include "platform/child_process.h"
#include "platform/host_charset.h"
#include "platform/readonly_file.h"

namespace {

constexpr int kUsageError = 1;
constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;

int Fail(int status, const std::string& message) {
    std::cerr << vx::cmd::kProgramName << ": " << message << '\n';
    return status;
}

int RunBatch(const vx::InterpreterCall& call, const char* argv0) {
    const vx::cmd::BatchFile file = vx::cmd::ReadBatchFile(call.batch);
    if (file.status == vx::cmd::BatchRead::NotFound) {
        return Fail(kNotFound, call.batch + ": batch file not found");
    }
    if (file.status == vx::cmd::BatchRead::Unreadable) {
        return Fail(kCannotRun, file.path + ": " + file.error);
    }
    if (file.text.find('\0') != std::string::npos) {
        return Fail(kCannotRun, file.path + ": holds a NUL byte, not a batch file");
    }
    // The text is CP437; the shell reads it in the host's charset.
    const std::string script = vx::TranslateBatchToShell(
        vx::Cp437ToHost(file.text),
        vx::BatchScriptOptions{vx::RunningExecutablePath(argv0 != nullptr ? argv0 : "")});

    std::vector<std::string> argv{"sh", "-c", script, call.batch};
    argv.insert(argv.end(), call.params.begin(), call.params.end());
    const std::string error = vx::ReplaceProcess("/bin/sh", argv);
    return Fail(kCannotRun, "cannot start /bin/sh for " + file.path + ": " + error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--cls") return vx::ClearScreen();
    if (!args.empty() && args[0] == "--pause") return vx::PauseForKey();

    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    const vx::InterpreterArgs parsed = vx::ParseInterpreterArgs(
        args, [argv0](std::string_view word) { return vx::cmd::IsSelf(word, argv0); });
    if (!parsed.call) return Fail(kUsageError, parsed.error);
    return RunBatch(*parsed.call, argv0);
}
