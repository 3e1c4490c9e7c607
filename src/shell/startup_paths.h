// The names start-up settles before the application exists: the menu file,
// the menu directory and name that the .CMD, .CFG, .HLP, .SCR and swap names
// derive from, the shell's configuration file, and what the extra file of
// the command line opens. Paths are CP437 text as users write them; every
// existence test goes through the resolver (any letter case, drive map).
#pragma once

#include <string>
#include <string_view>

namespace vx {

struct MenuNames {
    std::string menuPath;       // directory + name + ".MNU"
    std::string menuDirectory;  // with its trailing '/', or empty (the current directory)
    std::string menuName;       // without extension
};

// Splits the menu path as given on the command line (or the executable's
// own path when none was): whatever extension it had, even none, becomes
// ".MNU"; a "." counts only in the last component.
MenuNames SettleMenuNames(std::string_view menuPath);

// The start-up command file beside the menu: directory + name + ".CMD".
std::string StartupCommandsPath(const MenuNames& names);

// Where the configuration file is created when none was found.
std::string DefaultConfigPath(const MenuNames& names);

// The first existing of: name + ".CFG" in `currentDirectory` (as a full
// path), menu directory + name + ".CFG", and "C:/VELKOR6/" + name + ".CFG"
// where drive C: is mapped. Empty when none exists.
std::string FindShellConfig(const MenuNames& names, std::string_view currentDirectory);

// What the extra file of the command line opens, after start-up.
struct ExtraFileAction {
    enum class Kind { None, Help, Text };
    Kind kind = Kind::None;
    // The file, or the pattern whose file dialog lets the user choose
    // ("*.HLP" or "*.*") when the file does not exist.
    std::string file;
};

// ".HLP" anywhere in the upper-cased name means the help viewer, with the
// default help context; anything else the editor. Empty: nothing.
ExtraFileAction ExtraFileActionFor(std::string_view extraFile);

}  // namespace vx
