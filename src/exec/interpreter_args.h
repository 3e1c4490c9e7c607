// The argument vector velkorix-cmd receives from the shell:
//   INTERP /C INTERP <options> /C <base> <word> ...
// `/E:n` (the environment size of DOS interpreters) is accepted and ignored,
// a nested `/C INTERP` is followed, and the first `/C` whose next word is not
// an interpreter names the batch file; the words after it are its parameters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct InterpreterCall {
    std::string batch;                // the batch file's name as given (%0)
    std::vector<std::string> params;  // %1, %2, ... (all of them, for `shift`)
};

struct InterpreterArgs {
    std::optional<InterpreterCall> call;
    std::string error;  // when there is no call: one line saying why
};

// Whether a word after /C names this interpreter (rather than a batch file).
using IsInterpreterWord = std::function<bool(std::string_view word)>;

// `args` without the program name. Options compare without regard to case.
InterpreterArgs ParseInterpreterArgs(const std::vector<std::string>& args,
                                     const IsInterpreterWord& isInterpreter);

}  // namespace vx
