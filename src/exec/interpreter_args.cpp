/*
 * Scans the arguments from the left, stepping over options and nested interpreter names until a /C
 * names a batch file. A failure returns a message and no call.
 */
#include "exec/interpreter_args.h"

#include <cstddef>

#include "platform/cp437.h"

namespace vx {

InterpreterArgs ParseInterpreterArgs(const std::vector<std::string>& args,
                                     const IsInterpreterWord& isInterpreter) {
    size_t i = 0;
    while (i < args.size()) {
        const std::string option = Cp437UpperCase(args[i]);
        if (option.rfind("/E:", 0) == 0) {
            ++i;
            continue;
        }
        if (option != "/C") return {std::nullopt, "unknown option " + args[i]};
        if (i + 1 == args.size()) return {std::nullopt, "/C needs a batch file"};
        const std::string& word = args[i + 1];
        // In /C INTERP /E:512 /C RUN.BAT A this skips the first pair, and the second /C then
        // yields RUN.BAT with the parameter A.
        if (isInterpreter(word)) {
            i += 2;
            continue;
        }
        InterpreterCall call{word,
                             std::vector<std::string>(args.begin() + long(i) + 2, args.end())};
        return {std::move(call), ""};
    }
    return {std::nullopt, "no batch file given (usage: velkorix-cmd [/E:n] /C BATCH [PARAM ...])"};
}

}  // namespace vx
