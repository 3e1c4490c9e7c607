// A .CMD file can hold anything: every instruction read from it must be
// well-formed, and no command line can post something that is not a window
// or user command.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/command_line.h"
#include "shell/menu_check.h"
#include "shell/startup_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const vx::StartupInstruction& instruction :
         vx::DecodeStartupCommands(bytes).instructions) {
        using Kind = vx::StartupInstruction::Kind;
        switch (instruction.kind) {
            case Kind::PostCommand:
                if (instruction.command != 25 && instruction.command != 26 &&
                    instruction.command < 2000)
                    std::abort();
                break;
            case Kind::SetShellOption:
                if (instruction.text.size() > vx::kShellOptionLength) std::abort();
                break;
            case Kind::OpenHelpFile:
            case Kind::OpenTextFile:
                if (!instruction.text.empty() && (uint8_t(instruction.text.front()) <= ' ' ||
                                                  uint8_t(instruction.text.back()) <= ' '))
                    std::abort();
                break;
            case Kind::AskPassword:
                break;
        }
    }
    vx::ParseCommandLine({std::string(bytes)}, [](std::string_view) { return std::string(); });
    // What --check says of the file names lines that are there.
    const int32_t lines = int32_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (const vx::MenuDiagnostic& d : vx::CheckStartupCommands(bytes, size % 64))
        if (d.where.line < 1 || d.where.line > lines) std::abort();
    return 0;
}
