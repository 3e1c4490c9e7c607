// What the shell takes from its command line before the arguments are
// classified (as --check is), and what it then reads to serve as an
// account's login shell:
//
//   argv[0] "-velkorix"   started by login or sshd as a login shell
//   --login               the same for sshd's ForceCommand, which gives no '-'
//   --restricted          no way out of the menus (below)
//   --log=FILE            the record of runs goes to FILE, not to syslog
//   -c COMMAND [ARG...]   how sshd, scp and sftp have a login shell run a
//                         command: refused unless the system allows it
//
// These come first, in any order; the first other argument ends them.
// The system's settings live in /etc/velkorix/login.conf, lines of
// "name = value" ('#' starts a comment):
//
//   commands = allow      -c runs COMMAND with /bin/sh (default: refuse)
//   restricted = yes      every login start is restricted, as --restricted
//
// Only the system file counts: an account cannot allow itself what its
// administrator refused.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr char kSystemConfigDirectory[] = "/etc/velkorix/";
inline constexpr char kLoginSettingsFile[] = "login.conf";
// The menu a login start looks for, without its extension: its .CMD,
// .CFG, .HLP and .SCR follow (never VELKORIX.CFG, the suite's own file).
inline constexpr char kLoginMenuName[] = "menu";

struct LoginOptions {
    bool login = false;
    bool restricted = false;
    std::optional<std::string> command;  // -c: the command and the words after it
    std::vector<std::string> commandArguments;
    std::optional<std::string> logFile;
    // argv[0], then the arguments left for the classification.
    std::vector<std::string> rest;
    std::string error;  // a malformed option: the program says it and ends
};

// Host bytes throughout.
LoginOptions TakeLoginOptions(const std::vector<std::string>& argv);

struct LoginSettings {
    bool allowCommands = false;
    bool restricted = false;
    // Lines that name no setting or give it no known value, as "line N: ...".
    std::vector<std::string> problems;
};

LoginSettings ParseLoginSettings(std::string_view text);

// The system file; a missing one gives the defaults, one that cannot be
// read the defaults and its reason in `problems`.
LoginSettings ReadLoginSettings(const std::string& path);

// Where a login start looks for its menu, in this order.
struct LoginPlaces {
    std::string user;    // $XDG_CONFIG_HOME/velkorix/, else $HOME/.config/velkorix/
    std::string system;  // kSystemConfigDirectory
};

// `xdgConfigHome` counts only as an absolute path; empty `home`: no user place.
LoginPlaces LoginPlacesFor(std::string_view xdgConfigHome, std::string_view home);

// The menu file of a login start (host path): kLoginMenuName + ".mnu" in
// any letter case in the user's place, else in the system's. When neither
// holds one, the user's place (the shell then says the menu is missing).
// A place `mayServe` refuses is passed over (a restricted account's data
// directory, where the user could change the menu).
struct LoginMenu {
    std::string menuFile;    // host path
    std::string configFile;  // host path: always in the user's place
};
LoginMenu FindLoginMenu(const LoginPlaces& places,
                        const std::function<bool(const std::string& place)>& mayServe);

}  // namespace vx
