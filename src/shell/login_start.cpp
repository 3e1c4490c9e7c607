/*
 * Works out how a login start runs: which leading options were given, what the settings file
 * allows and which menu to open. TakeLoginOptions splits argv and leaves the remaining arguments
 * in `rest`. ReadLoginSettings loads a file and hands its text to ParseLoginSettings, and both
 * report trouble in `problems` instead of failing. LoginPlacesFor builds the directories that
 * FindLoginMenu then searches, the user's before the system's.
 */
#include "shell/login_start.h"

#include <cerrno>

#include "platform/path_resolver.h"
#include "platform/readonly_file.h"

namespace vx {
namespace {

// 65536 bytes; a file of exactly this size is still read.
constexpr uint64_t kLoginSettingsMax = 64 * 1024;

// The carriage return is trimmed as well, so a file with CR LF line ends parses the same. The
// result is a view into `text` and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Changes ASCII letters only, whatever the locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// An empty result means neither word matched, which the caller must tell apart from a plain "no".
std::optional<bool> YesNo(std::string_view value, std::string_view yes, std::string_view no) {
    if (value == yes) return true;
    if (value == no) return false;
    return std::nullopt;
}

// An empty directory becomes "/".
std::string WithSlash(std::string_view directory) {
    std::string out(directory);
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

}  // namespace

// Takes options only up to the first argument it does not know. {"-shell", "--restricted", "demo",
// "--log=x"} sets login and restricted and leaves {"-shell", "demo", "--log=x"} in `rest`.
LoginOptions TakeLoginOptions(const std::vector<std::string>& argv) {
    LoginOptions options;
    if (argv.empty()) return options;
    // By convention a login shell is started with a '-' before its name.
    options.login = argv[0].starts_with('-');
    // The program name stays first, so `rest` keeps the shape of an argv.
    options.rest.push_back(argv[0]);
    std::size_t i = 1;
    for (; i < argv.size(); ++i) {
        const std::string& argument = argv[i];
        if (argument == "--login") {
            options.login = true;
        } else if (argument == "--restricted") {
            options.restricted = true;
        } else if (argument.starts_with("--log=")) {
            options.logFile = argument.substr(6);
            if (options.logFile->empty()) options.error = "--log= needs a file name";
        } else if (argument == "-c") {
            if (i + 1 >= argv.size()) {
                options.error = "-c needs a command";
            } else {
                // Everything after the command belongs to it, even words that look like options,
                // so none of it goes into `rest`.
                options.command = argv[i + 1];
                options.commandArguments.assign(argv.begin() + long(i) + 2, argv.end());
            }
            return options;
        } else {
            break;
        }
    }
    options.rest.insert(options.rest.end(), argv.begin() + long(i), argv.end());
    return options;
}

// A setting changes only when both name and value are recognised; otherwise its default or earlier
// value stays and the line is reported. When a name is repeated, the last recognised value wins.
LoginSettings ParseLoginSettings(std::string_view text) {
    LoginSettings settings;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++number;
        // A '#' starts a comment anywhere in the line: "Commands = Allow # x" is read as
        // "commands" and "allow".
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // Without a '=' the whole line becomes the name and the value is empty, which matches no
        // accepted word.
        const std::size_t equals = line.find('=');
        const std::string name = Lower(Trimmed(line.substr(0, equals)));
        const std::string value =
            equals == std::string_view::npos ? "" : Lower(Trimmed(line.substr(equals + 1)));
        std::optional<bool> known;
        if (name == "commands") {
            known = YesNo(value, "allow", "refuse");
            if (known) settings.allowCommands = *known;
        } else if (name == "restricted") {
            known = YesNo(value, "yes", "no");
            if (known) settings.restricted = *known;
        }
        if (!known)
            settings.problems.push_back("line " + std::to_string(number) + ": " +
                                        std::string(line) + " is not a setting");
    }
    return settings;
}

LoginSettings ReadLoginSettings(const std::string& path) {
    int error = 0;
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path, error);
    if (!file) {
        // A file that does not exist is normal and gives the defaults without a problem; other
        // errors give the defaults with one.
        if (error == ENOENT) return {};
        LoginSettings settings;
        settings.problems.push_back(FileErrorDescription(error));
        return settings;
    }
    std::string text;
    // The size is tested first, so an oversized file is never read into memory.
    if (file->Size() > kLoginSettingsMax || !file->ReadAt(0, file->Size(), text)) {
        LoginSettings settings;
        settings.problems.push_back(
            FileErrorDescription(file->Size() > kLoginSettingsMax ? EFBIG : EIO));
        return settings;
    }
    return ParseLoginSettings(text);
}

LoginPlaces LoginPlacesFor(std::string_view xdgConfigHome, std::string_view home) {
    LoginPlaces places;
    places.system = kSystemConfigDirectory;
    // A relative XDG_CONFIG_HOME is ignored and the home directory used instead; with neither, no
    // user place is set.
    if (xdgConfigHome.starts_with('/'))
        places.user = WithSlash(xdgConfigHome) + "velkorix/";
    else if (!home.empty())
        places.user = WithSlash(home) + ".config/velkorix/";
    return places;
}

// `mayServe` is asked before a place is searched, so a refused place counts as having no menu.
LoginMenu FindLoginMenu(const LoginPlaces& places,
                        const std::function<bool(const std::string& place)>& mayServe) {
    const std::string file = std::string(kLoginMenuName) + ".mnu";
    const auto menuIn = [&](const std::string& place) -> std::optional<std::string> {
        if (place.empty() || !mayServe(place)) return std::nullopt;
        const ResolvedPath found = ResolveHostChild(HostPath(place), file);
        if (!found.Found()) return std::nullopt;
        return found.host.value;
    };
    LoginMenu menu;
    const std::string config = std::string(kLoginMenuName) + ".cfg";
    // Taken from the user's place even when the menu turns out to be the system's, and without
    // checking that the file was found.
    menu.configFile =
        places.user.empty() ? "" : ResolveHostChild(HostPath(places.user), config).host.value;
    if (std::optional<std::string> own = menuIn(places.user)) {
        menu.menuFile = *own;
    } else if (std::optional<std::string> system = menuIn(places.system)) {
        menu.menuFile = *system;
    } else {
        // Neither place has the menu: name the path where it was expected, in the user's place if
        // that may serve.
        const bool ownPlace = !places.user.empty() && mayServe(places.user);
        menu.menuFile = (ownPlace ? places.user : places.system) + file;
    }
    return menu;
}

}  // namespace vx
