// Reads every #include under src/ and programs/ and holds them to the
// layers: a file includes its own folder and the layers below it; a
// subsystem never includes another subsystem or the shell; nothing above the
// platform includes a POSIX header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The order is the rule: MayInclude compares ranks with <=, so the enumerators run from the lowest
// layer to the highest. A new rank has to be put at its true height, or the limits above it shift.
enum class Rank { Platform, Catalogue, Toolkit, Common, Dialogs, Subsystem, Top };

// A folder that is not listed here counts as Top when its files include something, and is passed
// over when others include it. A new folder is held to the layers only once it has an entry.
const std::map<std::string, Rank> kFolders = {
    {"platform", Rank::Platform}, {"catalogue", Rank::Catalogue},  {"toolkit", Rank::Toolkit},
    {"common", Rank::Common},     {"dialogs", Rank::Dialogs},      {"menulang", Rank::Subsystem},
    {"exec", Rank::Subsystem},    {"cmddialogs", Rank::Subsystem}, {"help", Rank::Subsystem},
    {"editor", Rank::Subsystem},  {"tools", Rank::Subsystem},      {"shell", Rank::Top},
};

// What a folder of each rank may include besides its own folder.
bool MayInclude(Rank from, Rank to) {
    // There is no default, so a compiler that warns of unhandled enumerators can point here when
    // Rank grows.
    switch (from) {
        case Rank::Platform:
            return false;
        case Rank::Catalogue:
            return to == Rank::Platform;
        case Rank::Toolkit:
            return to <= Rank::Catalogue;
        case Rank::Common:
            return to <= Rank::Toolkit;
        case Rank::Dialogs:
            return to <= Rank::Common;
        case Rank::Subsystem:
            // Stopping at Dialogs is what keeps subsystems apart: "exec" and "editor" share one
            // rank, and Subsystem <= Dialogs is false.
            return to <= Rank::Dialogs;
        case Rank::Top:
            return true;
    }
    return false;
}

const std::set<std::string> kPosixHeaders = {
    "unistd.h",  "fcntl.h", "termios.h", "signal.h",  "pwd.h",   "grp.h",   "dirent.h",
    "poll.h",    "spawn.h", "dlfcn.h",   "pthread.h", "pty.h",   "iconv.h", "langinfo.h",
    "fnmatch.h", "glob.h",  "wordexp.h", "libgen.h",  "utime.h", "sched.h", "regex.h",
    "ftw.h",     "utmp.h",  "locale.h",  "err.h",     "syslog.h"};

bool IsPosixHeader(const std::string& name) {
    for (const char* prefix : {"sys/", "netinet/", "arpa/", "net/", "linux/"}) {
        // rfind with position 0 can match only at the start, so "sys/stat.h" counts and
        // "my/sys/stat.h" does not.
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return kPosixHeaders.count(name) != 0;
}

struct Place {
    std::string folder;  // "exec", or "programs" for the stand-alone programs
    Rank rank;
};

// Expects a path relative to the source root. For src/exec/run.cpp the second part, "exec", is
// looked up. Outside programs the path needs at least two parts, which holds for whatever lies
// under src. A file directly in src yields its own name as the folder and ranks Top.
Place PlaceOf(const fs::path& relative) {
    const std::string top = relative.begin()->string();
    if (top == "programs") return {"programs", Rank::Top};
    const std::string folder = std::next(relative.begin())->string();
    const auto found = kFolders.find(folder);
    return {folder, found == kFolders.end() ? Rank::Top : found->second};
}

// Gives one "path:line: reason" string for each offence and does not stop at the first. If either
// tree is missing, the directory iterator throws, so a wrong root cannot pass as an empty result.
std::vector<std::string> Violations() {
    const fs::path root(VX_SOURCE_DIR);
    // Group 1 is the opening mark and group 2 the name. The anchor leaves out an include that is
    // commented out with //.
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const char* tree : {"src", "programs"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const fs::path relative = fs::relative(entry.path(), root);
            const Place place = PlaceOf(relative);
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string name = match[2];
                const std::string where = relative.string() + ":" + std::to_string(number) + ": ";
                if (match[1] == "<") {
                    if (place.rank != Rank::Platform && IsPosixHeader(name)) {
                        found.push_back(where + "POSIX header <" + name + "> outside src/platform");
                    }
                    continue;
                }
                const std::string folder = name.substr(0, name.find('/'));
                const auto target = kFolders.find(folder);
                // A quoted name without a slash, or whose first part is not a listed folder, has
                // no layer to compare.
                if (name.find('/') == std::string::npos || target == kFolders.end()) continue;
                // The folder names are compared as well because MayInclude refuses equal ranks:
                // without that, a file in exec could not include "exec/..." itself.
                if (folder == place.folder || MayInclude(place.rank, target->second)) continue;
                found.push_back(where + "\"" + name + "\" goes up or sideways from " +
                                place.folder);
            }
        }
    }
    return found;
}

TEST(IncludeLayers, EveryIncludeGoesDownOrStaysInItsFolder) {
    const std::vector<std::string> violations = Violations();
    std::string report;
    for (const std::string& violation : violations) report += violation + "\n";
    EXPECT_TRUE(violations.empty()) << report;
}

// The rules themselves, on the cases that matter.
TEST(IncludeLayers, RanksAllowOnlyDownwardIncludes) {
    const struct {
        Rank from, to;
        bool allowed;
    } cases[] = {
        {Rank::Subsystem, Rank::Subsystem, false}, {Rank::Subsystem, Rank::Top, false},
        {Rank::Subsystem, Rank::Dialogs, true},    {Rank::Common, Rank::Dialogs, false},
        {Rank::Dialogs, Rank::Common, true},       {Rank::Toolkit, Rank::Common, false},
        {Rank::Platform, Rank::Toolkit, false},    {Rank::Top, Rank::Subsystem, true},
    };
    for (const auto& c : cases) {
        // A scoped enum has no stream output, hence the casts.
        EXPECT_EQ(MayInclude(c.from, c.to), c.allowed) << int(c.from) << " -> " << int(c.to);
    }
    EXPECT_TRUE(IsPosixHeader("sys/stat.h"));
    EXPECT_TRUE(IsPosixHeader("unistd.h"));
    EXPECT_FALSE(IsPosixHeader("csignal"));
}

}  // namespace
