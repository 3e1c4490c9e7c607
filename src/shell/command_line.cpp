/*
 * Turns the program's arguments into a CommandLine and builds the help text. ArgumentsFromHost
 * converts argv first, and ParseCommandLine then sorts the converted arguments, where the order of
 * the tests decides what each one is. The value of /CFG= goes to a finder that the caller may
 * supply; the one-argument overload supplies SearchFileOnPath with the real current directory and
 * PATH. Nothing is kept between calls, so results depend on the arguments and, through the finder,
 * on the file system and environment.
 */
#include "shell/command_line.h"

#include "common/file_utils.h"
#include "common/string_utils.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"

namespace vx {

namespace {

// substr clamps to the length of the text, so a text shorter than the prefix compares unequal:
// "/E" does not start with "/E:".
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The last path component of the upper-cased argument, where a "." counts.
std::string_view LastComponent(std::string_view path) {
    // Both separators count, so a dot in a directory name does not reach the menu test:
    // "SUB.D\DEMO" gives "DEMO".
    const size_t end = path.find_last_of("/\\");
    return end == std::string_view::npos ? path : path.substr(end + 1);
}

// Expects upper case, since ".MNU" is compared exactly. It may stand anywhere in the component:
// "DEMO.MNU.BAK" is a menu too, while "README.TXT" is not.
bool NamesMenu(std::string_view upperArgument) {
    const std::string_view last = LastComponent(upperArgument);
    return last.find(".MNU") != std::string_view::npos || last.find('.') == std::string_view::npos;
}

// A name with wildcards is refused before the file system is asked, so a pattern never counts as a
// found file.
bool ExistsAsFile(const std::string& path) {
    return !HasWildcards(path) && FileExists(path);
}

// With an empty current directory the path stays as given instead of being expanded.
std::string FullPath(const std::string& path, std::string_view currentDirectory) {
    return currentDirectory.empty() ? path : ExpandPath(path, currentDirectory);
}

}  // namespace

// The switches must be tested before NamesMenu: "/SWP=DIR" has no dot and would otherwise be taken
// for a menu.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const ConfigFileFinder& findConfigFile) {
    CommandLine result;
    for (const std::string& argument : arguments) {
        // Compared before upper-casing, so only this exact spelling counts; "--HELP" falls through
        // and names a menu.
        if (argument == "--help") {
            result.helpRequested = true;
            continue;
        }
        if (argument == "--version") {
            result.versionRequested = true;
            continue;
        }
        // The upper-cased copy serves the tests alone; values are cut from the original argument
        // to keep their case.
        std::string upper = argument;
        UpperCaseTable(upper);
        if (StartsWith(upper, "/E:")) {
            // The blank counts towards the limit: "/E:1234567" becomes " /E:123456", ten
            // characters with the last digit dropped.
            result.shellOption = (" " + argument).substr(0, kShellOptionLength);
        } else if (StartsWith(upper, "/CFG=")) {
            // 5 is the length of "/CFG=". The finder's answer is stored even when empty, so a
            // later file that is not found also clears an earlier one that was.
            result.configPath = findConfigFile(std::string_view(argument).substr(5));
        } else if (StartsWith(upper, "/SWP=")) {
            const std::string_view directory = std::string_view(argument).substr(5);
            // An empty value names no directory (the root would not do as a
            // swap place either): it counts as not given.
            result.swapDirectory = directory.empty() ? "" : WithTrailingSeparator(directory);
        } else if (NamesMenu(upper)) {
            result.menuPath = argument;
        } else {
            result.extraFile = argument;
        }
    }
    return result;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // The directory and PATH are read inside the lambda, hence only when a /CFG= argument is met.
    return ParseCommandLine(arguments, [](std::string_view file) {
        return SearchFileOnPath(file, CurrentDirectory(), GetEnvironment("PATH").value_or(""));
    });
}

// Tries the current directory first, then the PATH entries from left to right, and returns the
// first hit. Wildcards never match, because each candidate goes through ExistsAsFile.
std::string SearchFileOnPath(std::string_view file, std::string_view currentDirectory,
                             std::string_view searchPath) {
    if (file.empty()) return "";
    const std::string given(file);
    if (ExistsAsFile(FullPath(given, currentDirectory))) return FullPath(given, currentDirectory);
    // A last component shorter than the whole name means there is a directory part; such a name
    // has had its one try above.
    if (IsAbsolutePath(file) || LastComponent(file).size() != file.size()) return "";
    size_t start = 0;
    // The "<=" lets the last entry be handled when start equals the size; the step past the end
    // then stops the loop. For "/a::/b" (size 6) start runs 0, 3, 4, 7 and the entries are "/a",
    // an empty one and "/b".
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        const std::string_view directory = searchPath.substr(start, end - start);
        // An empty entry means the current directory, which was already tried before the loop.
        if (!directory.empty()) {
            const std::string candidate =
                FullPath(WithTrailingSeparator(directory) + given, currentDirectory);
            if (ExistsAsFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return "";
}

HostArguments ArgumentsFromHost(int argc, const char* const* argv) {
    HostArguments result;
    // Starts at 1 to skip the program name; an argc of 0 or 1 gives two empty lists.
    for (int i = 1; i < argc; ++i) {
        Cp437Conversion converted = HostToCp437(argv[i]);
        if (converted.lossless) {
            result.arguments.push_back(std::move(converted.text));
        } else {
            // Keeps the original host bytes, not the converted text, so that a message can show
            // what was typed.
            result.unconvertible.emplace_back(argv[i]);
        }
    }
    return result;
}

// The program name goes into three usage lines; the later two are indented by seven blanks, the
// width of "Usage: ".
std::string CommandLineHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name +
           " [MENU[.MNU]] [FILE] [/CFG=FILE] [/SWP=DIR] [/E:SIZE]\n"
           "       " +
           name +
           " --check MENU.MNU...\n"
           "       " +
           name +
           " [--login] [--restricted] [--log=FILE] [MENU...]\n"
           "\n"
           "A full-screen menu shell for text terminals.\n"
           "\n"
           "  MENU         menu-definition file (default: the program's name with .MNU);\n"
           "               any argument with .MNU or without an extension names it\n"
           "  FILE         file to open after start-up: a .HLP file in the help viewer,\n"
           "               any other file in the editor\n"
           "  /CFG=FILE    the shell's configuration file, looked for in the current\n"
           "               directory, then along PATH\n"
           "  /SWP=DIR     directory for the swap file\n"
           "  /E:SIZE      option handed to the command interpreter\n"
           "  --check      compile each menu file as the shell does, without a terminal,\n"
           "               and print every error and warning as FILE:LINE:COLUMN: ...;\n"
           "               exit status 0 without errors, 1 with one, 2 when a file\n"
           "               cannot be read\n"
           "  --login      read the menu menu.mnu from ~/.config/velkorix/ (or\n"
           "               $XDG_CONFIG_HOME/velkorix/), else /etc/velkorix/, as a start\n"
           "               as -velkorix (a login shell) does\n"
           "  --restricted no way out of the menus: no user screen, files only in the\n"
           "               current directory, no COMSPEC, TMPDIR, /SWP= or /CFG=\n"
           "  --log=FILE   record each item run in FILE instead of the system log\n"
           "  -c COMMAND   refused unless /etc/velkorix/login.conf says commands = allow\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Environment:\n"
           "  VELKORIX_DRIVES    drive letters, e.g. C=/srv/velkor6;D=/mnt/data\n"
           "  VELKORIX_CHARSET   utf-8 to convert names and text from UTF-8\n"
           "  VELKORIX_SCREEN    color, bw or mono\n"
           "  VELKORIX_ESCDELAY  milliseconds Esc waits for a following key (default 250)\n"
           "  COMSPEC            command interpreter that runs the menu's commands\n"
           "                     (default: velkorix-cmd beside the shell)\n"
           "  NO_COLOR           any non-empty value: black and white\n"
           "  XDG_RUNTIME_DIR    private directory for the run files (else TMPDIR or /tmp)\n"
           "  TMPDIR             where the private run directory goes without XDG_RUNTIME_DIR\n"
           "  VELKORIX_CLIPBOARD off: copies stay in the shell; on: they also go to the\n"
           "                     terminal's clipboard (OSC 52), the Linux console excepted\n"
           "\n"
           "F12 shows the user screen (what programs printed) until a key is pressed.\n";
}

}  // namespace vx
