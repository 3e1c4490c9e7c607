// The shell's command line. Each argument is classified on an upper-cased
// copy, by its beginning, and keeps the case it was written in:
//
//   /E:text        shell option: a blank and the whole argument, at most 10 characters
//   /CFG=file      configuration file, looked for in the current directory, then
//                  along PATH; one that is not found counts as not given
//   /SWP=dir       swap directory, with a trailing '/' added when missing
//   menu file      ".MNU" in the last component, or no "." there at all
//   extra file     anything else (a file with another extension)
//
// Later arguments replace earlier ones of the same kind. There is no error
// for an unknown switch: "/X" has no "." and names a menu. The POSIX forms
// --help and --version are reported to the caller, which prints and exits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr size_t kShellOptionLength = 10;

struct CommandLine {
    std::optional<std::string> menuPath;  // unset: the executable's own path applies
    std::string configPath;               // empty: search by the menu name
    std::string swapDirectory;            // empty: not given
    std::string shellOption;              // empty, or " /E:..." of at most 10 characters
    std::string extraFile;                // empty: none
    bool helpRequested = false;
    bool versionRequested = false;
};

// Finds a /CFG= file: its full path, or empty when there is none.
using ConfigFileFinder = std::function<std::string(std::string_view file)>;

// `arguments` are CP437 text without the program name (see ArgumentsFromHost).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const ConfigFileFinder& findConfigFile);
// The same with the real finder: the current directory, then PATH.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// `file` as given when it exists relative to `currentDirectory` (or is
// absolute and exists), else in the first directory of `searchPath` (host
// PATH syntax: ':'-separated, an empty entry is the current directory) that
// holds it; a path with a directory part is not looked for along PATH.
// The result is a full path, empty when nothing was found.
std::string SearchFileOnPath(std::string_view file, std::string_view currentDirectory,
                             std::string_view searchPath);

// argv[1..argc-1] converted from host bytes to CP437. An argument holding a
// character that code page 437 lacks cannot name a file (its '?' would be
// a wildcard): it is left out of `arguments` and listed, as given, in
// `unconvertible` for the caller to report.
struct HostArguments {
    std::vector<std::string> arguments;
    std::vector<std::string> unconvertible;
};
HostArguments ArgumentsFromHost(int argc, const char* const* argv);

// The text --help prints (English, host encoding is ASCII).
std::string CommandLineHelpText(std::string_view programName);

}  // namespace vx
