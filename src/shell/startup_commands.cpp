/*
 * Turns the text of a start-up command file into a list of instructions and carries them out
 * through hooks. Reading fetches the bytes, decoding brings each line to CP437 where needed, and
 * parsing yields one instruction or nothing per line. Applying is a separate step, so the whole
 * file has been parsed before the first instruction is obeyed. No state is kept between calls.
 */
#include "shell/startup_commands.h"

#include <optional>

#include "common/string_utils.h"
#include "platform/cp437.h"
#include "platform/path_resolver.h"
#include "platform/text_file.h"
#include "shell/command_line.h"
#include "toolkit/commands.h"

namespace vx {

namespace {

inline constexpr uint16_t kFirstUserCommand = 2000;

// Calls `f` with each line, its LF or CR LF end removed.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    // A final line end adds no empty line: "A\nB\n" calls f with A and B only. An empty line in
    // the middle is still passed on, which keeps line counts right.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

std::string Normalized(std::string_view text) {
    std::string s(text);
    RemoveBlanks(s);
    UpperCaseTable(s);
    return s;
}

// User command n is command 1999 + n; n counts from 1 and the result must
// stay a user command number.
std::optional<uint16_t> UserCommandNumber(std::string_view digits) {
    // Five digits at most keep n within 99999, far from overflowing 32 bits. Leading zeros count
    // towards the five, so "000001" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint32_t(c - '0');
    }
    // The highest number is 65535 - 1999 = 63536, which gives command 65535; one more would wrap
    // round in 16 bits.
    if (n < 1 || n > 0xFFFFu - (kFirstUserCommand - 1)) return std::nullopt;
    return uint16_t(n + kFirstUserCommand - 1);
}

// Blanks inside the value vanish too: " 1 2 " becomes "12", which is command 2011.
std::optional<uint16_t> CommandOf(std::string_view value) {
    const std::string word = Normalized(value);
    if (word == "TILE") return cmTile;
    if (word == "CASCADE") return cmCascade;
    return UserCommandNumber(word);
}

std::optional<StartupInstruction> ParseLine(std::string_view line) {
    using Kind = StartupInstruction::Kind;
    // Only the first "=" divides the line, so "TEXTFILE = A=B.TXT" names the file A=B.TXT.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        const std::string whole = Normalized(line);
        if (whole.rfind("/E:", 0) == 0) {
            // The blank is added before the cut and so uses up one of the characters allowed:
            // "/e:1024" becomes " /E:1024", 8 characters long.
            return StartupInstruction{Kind::SetShellOption,
                                      (" " + whole).substr(0, kShellOptionLength)};
        }
        if (whole == "PASSWORD") return StartupInstruction{Kind::AskPassword, ""};
        return std::nullopt;
    }
    const std::string key = Normalized(line.substr(0, equals));
    const std::string_view rawValue = line.substr(equals + 1);
    const std::string fileKey = Trim(key);
    // The value is trimmed from the raw text, not from a normalized copy, which would lose the
    // blanks and the case of a file name.
    if (fileKey == "HELPFILE") return StartupInstruction{Kind::OpenHelpFile, Trim(rawValue)};
    if (fileKey == "TEXTFILE") return StartupInstruction{Kind::OpenTextFile, Trim(rawValue)};
    if (key == "COMMAND") {
        // A value that is neither a word nor a number in range falls through to the end and is
        // ignored like an unknown key.
        if (const auto command = CommandOf(rawValue)) {
            return StartupInstruction{Kind::PostCommand, "", *command};
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<StartupInstruction> ParseStartupCommands(std::string_view text) {
    std::vector<StartupInstruction> instructions;
    ForEachLine(text, [&](std::string_view line) {
        if (auto instruction = ParseLine(line)) instructions.push_back(std::move(*instruction));
    });
    return instructions;
}

StartupCommandsRead DecodeStartupCommands(std::string_view bytes) {
    StartupCommandsRead result;
    const TextLayout layout = DetectTextLayout(bytes);
    if (layout.encoding == TextEncoding::Cp437) {
        result.instructions = ParseStartupCommands(bytes);
        return result;
    }
    int32_t number = 0;
    ForEachLine(layout.Text(bytes), [&](std::string_view line) {
        // Counted before anything can skip the line, so blank, ignored and refused lines all have
        // a number and the reported one matches the file.
        ++number;
        // Converting line by line confines a character without a CP437 form to its own line; the
        // others are still obeyed.
        const Cp437Conversion converted = Utf8ToCp437(line);
        if (converted.firstLacking) {
            if (!result.firstRefused)
                result.firstRefused = RefusedStartupLine{number, *converted.firstLacking};
            return;
        }
        if (auto instruction = ParseLine(converted.text)) {
            result.instructions.push_back(std::move(*instruction));
        }
    });
    return result;
}

StartupCommandsRead ReadStartupCommands(std::string_view path) {
    const FileBytesRead read = ReadFileBytes(ResolvePath(path).host, kStartupCommandsLimit);
    if (!read.Ok()) {
        StartupCommandsRead result;
        result.error = read.error;
        return result;
    }
    return DecodeStartupCommands(read.bytes);
}

// An instruction whose hook is unset is skipped, except PASSWORD. What stands before a refused
// PASSWORD has already been obeyed: with TEXTFILE, PASSWORD, HELPFILE, the text file is opened and
// the help file is not.
bool ApplyStartupCommands(const std::vector<StartupInstruction>& instructions,
                          const StartupCommandHooks& hooks) {
    using Kind = StartupInstruction::Kind;
    for (const StartupInstruction& instruction : instructions) {
        switch (instruction.kind) {
            case Kind::OpenHelpFile:
                if (hooks.openHelpFile) hooks.openHelpFile(instruction.text);
                break;
            case Kind::OpenTextFile:
                if (hooks.openTextFile) hooks.openTextFile(instruction.text);
                break;
            case Kind::PostCommand:
                if (hooks.postCommand) hooks.postCommand(instruction.command);
                break;
            case Kind::SetShellOption:
                if (hooks.setShellOption) hooks.setShellOption(instruction.text);
                break;
            case Kind::AskPassword:
                // Without a way to ask, the menu stays closed.
                if (!hooks.askPassword || !hooks.askPassword()) return true;
                break;
        }
    }
    return false;
}

}  // namespace vx
