/*
 * Recognises DOS habits in a block line and words the advice for the shell command to use instead.
 * The line is split into a first word and the rest; the word is matched in upper case but quoted
 * as typed.
 */
#include "menulang/dos_commands.h"

#include <array>

#include "common/string_utils.h"
#include "menulang/menu_diagnostics.h"

namespace vx {
namespace {

struct DosCommand {
    std::string_view name;
    std::string_view posix;
};

// Commands replaced whatever their arguments; CD, SET and a bare drive depend on the rest of the
// line and are tested separately.
constexpr std::array<DosCommand, 8> kDosCommands = {{
    {"DIR", "ls -l"},
    {"TYPE", "cat"},
    {"COPY", "cp"},
    {"DEL", "rm"},
    {"ERASE", "rm"},
    {"MD", "mkdir"},
    {"RD", "rmdir"},
    {"REN", "mv"},
}};

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool StartsWithDrive(std::string_view word) {
    return word.size() >= 2 && IsDriveLetter(word[0]) && word[1] == ':';
}

}  // namespace

std::optional<std::string> DosCommandAdvice(std::string_view line) {
    if (!line.empty() && line.front() == '@') line.remove_prefix(1);
    const std::size_t end = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    const std::string verb = UpperCaseCountry(word);
    const std::string lead =
        MessageQuote(word) + " is a DOS command and block lines are POSIX shell commands: ";

    // The whole word must match, and just a blank or tab ends it: "@del x" is advised to use rm,
    // "DIR/W" gets no advice.
    for (const DosCommand& command : kDosCommands)
        if (verb == command.name) return lead + "write " + MessageQuote(command.posix);
    if (word.size() == 2 && StartsWithDrive(word) && rest.empty())
        return lead + "write \"cd /directory\" (drive letters do not apply inside shell commands)";
    if (verb == "CD" && StartsWithDrive(rest))
        return MessageQuote("cd " + std::string(rest)) +
               " names a DOS drive: drive letters (VELKORIX_DRIVES) do not apply inside shell "
               "commands; write \"cd /directory\" with '/'";
    // "SET NAME=value" would set the positional parameters of the shell.
    if (verb == "SET" && rest.find('=') != std::string_view::npos && rest.front() != '-')
        return lead + "write \"export " + std::string(rest) + "\"";
    // Reached by lines that are fine in the shell too, such as "cd /tmp" or "set -e".
    return std::nullopt;
}

}  // namespace vx
