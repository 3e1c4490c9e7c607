// The start-up command file (menu name + ".CMD", beside the menu): one
// instruction a line, obeyed once the menu is compiled.
//
//   HELPFILE = file     open the help viewer on the file (default context)
//   TEXTFILE = file     open the file in the editor
//   COMMAND = TILE      post cmTile; CASCADE: cmCascade; n: user command n (n + 1999)
//   /E:text             shell option: a blank and the line, at most 10 characters
//   PASSWORD            ask for the menu password (set one when none is stored)
//
// The key, before the first "=", is compared with its blanks removed and
// upper-cased ("Help File" is HELPFILE); HELPFILE and TEXTFILE also ignore
// tabs and other controls around the key, COMMAND must match exactly. The
// value keeps its case and inner blanks, trimmed of blanks and controls
// around it. Lines without "=" are compared whole, blanks removed and
// upper-cased. Every other line is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct StartupInstruction {
    enum class Kind { OpenHelpFile, OpenTextFile, PostCommand, SetShellOption, AskPassword };
    Kind kind = Kind::OpenHelpFile;
    std::string text;      // the file, or the shell option
    uint16_t command = 0;  // PostCommand
    bool operator==(const StartupInstruction&) const = default;
};

// The instructions in the file's order. A file may post several commands:
// they all stay in the list, and since a posted command waits in the
// application's one pending slot, only the last one takes effect.
std::vector<StartupInstruction> ParseStartupCommands(std::string_view text);

// A line left out because it holds a character that code page 437 lacks.
struct RefusedStartupLine {
    int32_t line = 0;  // from 1
    char32_t character = 0;
    bool operator==(const RefusedStartupLine&) const = default;
};

// A bigger start-up command file is a read error.
inline constexpr uint64_t kStartupCommandsLimit = uint64_t(1) << 20;

struct StartupCommandsRead {
    std::vector<StartupInstruction> instructions;
    // errno of a failed read; ENOENT for a missing file, which is normal.
    // Any failure leaves the list empty: the file is ignored as a whole.
    int error = 0;
    // The first line left out (see DecodeStartupCommands), to be reported.
    std::optional<RefusedStartupLine> firstRefused;
};

// Lines in a UTF-8 file are converted to CP437 (a byte-order mark is
// skipped); a line holding a character that code page 437 lacks is left
// out whole, since its values name files and are never changed. LF-only
// lines are accepted.
StartupCommandsRead DecodeStartupCommands(std::string_view bytes);

// Reads the file at a CP437 path (resolved without regard to case). Files
// above 1 MiB, directories and devices count as read errors.
StartupCommandsRead ReadStartupCommands(std::string_view path);

// What obeying the instructions needs from the application.
struct StartupCommandHooks {
    std::function<void(const std::string& file)> openHelpFile;
    std::function<void(const std::string& file)> openTextFile;
    std::function<void(uint16_t command)> postCommand;  // one slot, for the main loop
    std::function<void(const std::string& option)> setShellOption;
    // Runs the password dialogs; false when the user was refused. Left
    // unset, a PASSWORD line refuses.
    std::function<bool()> askPassword;
};

// Obeys the instructions in order. Returns the no-run flag: true when a
// password was refused, which stops the rest (nothing could be seen).
bool ApplyStartupCommands(const std::vector<StartupInstruction>& instructions,
                          const StartupCommandHooks& hooks);

}  // namespace vx
