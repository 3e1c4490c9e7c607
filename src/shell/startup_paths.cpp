/*
 * Derives the names of the files that go with a menu from the menu's path, and decides how to
 * treat an extra file named by the user. SettleMenuNames comes first, since the command file and
 * configuration paths are built from its result. Only the configuration search and the extra file
 * look at the disk.
 */
#include "shell/startup_paths.h"

#include "common/file_utils.h"
#include "common/string_utils.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"

namespace vx {

namespace {

// A file, not a pattern that happens to match something.
bool Exists(const std::string& path) {
    return !HasWildcards(path) && FileExists(path);
}

}  // namespace

MenuNames SettleMenuNames(std::string_view menuPath) {
    // Whatever extension was given is dropped in favour of .MNU. The directory is joined to the
    // name without a separator, so it must bring its own.
    const PathParts parts = SplitPath(menuPath);
    MenuNames names;
    names.menuDirectory = parts.directory;
    names.menuName = parts.name;
    names.menuPath = parts.directory + parts.name + ".MNU";
    return names;
}

std::string StartupCommandsPath(const MenuNames& names) {
    return names.menuDirectory + names.menuName + ".CMD";
}

std::string DefaultConfigPath(const MenuNames& names) {
    return names.menuDirectory + names.menuName + ".CFG";
}

// The first match wins: the current directory, then the menu's, then a fixed one on drive C if
// that is mapped. An empty result means none was found.
std::string FindShellConfig(const MenuNames& names, std::string_view currentDirectory) {
    const std::string file = names.menuName + ".CFG";
    if (!currentDirectory.empty()) {
        const std::string inCurrent = ExpandPath(file, currentDirectory);
        if (Exists(inCurrent)) return inCurrent;
    }
    const std::string besideMenu = DefaultConfigPath(names);
    if (Exists(besideMenu)) return besideMenu;
    if (ActiveDriveMap().IsMapped('C')) {
        const std::string suiteDirectory = "C:/VELKOR6/" + file;
        if (Exists(suiteDirectory)) return suiteDirectory;
    }
    return "";
}

ExtraFileAction ExtraFileActionFor(std::string_view extraFile) {
    if (extraFile.empty()) return {};
    std::string upper(extraFile);
    UpperCaseTable(upper);
    // Looked for anywhere in the upper-cased name, so "guide.hlp" and the pattern "*.hlp" both
    // count as help.
    const bool help = upper.find(".HLP") != std::string::npos;
    ExtraFileAction action;
    action.kind = help ? ExtraFileAction::Kind::Help : ExtraFileAction::Kind::Text;
    action.file = std::string(extraFile);
    // A pattern the user gave stands: the dialog it opens lists its matches.
    if (!FileExists(action.file)) action.file = help ? "*.HLP" : "*.*";
    return action;
}

}  // namespace vx
