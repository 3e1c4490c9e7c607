// velkorix: start-up and shutdown of the shell.
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "common/file_error_text.h"
#include "common/shell_config.h"
#include "editor/editor_environment.h"
#include "help/help_file_layout.h"
#include "menulang/menu_source.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/file_confinement.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/owner_directories.h"
#include "platform/path_resolver.h"
#include "platform/readonly_file.h"
#include "platform/run_file.h"
#include "platform/run_log.h"
#include "platform/terminal_console.h"
#include "platform/terminal_signals.h"
#include "shell/command_line.h"
#include "shell/login_start.h"
#include "shell/menu_check.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_run_host.h"
#include "shell/shell_views.h"
#include "shell/startup_commands.h"
#include "shell/startup_paths.h"
#include "toolkit/alert_flags.h"

namespace vx {
namespace {

constexpr char kVersion[] = "velkorix 0.1.0";

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The .CMD file, then the extra file of the command line. True when the
// event loop may run.
bool ObeyStartupFiles(ShellApp& app, const MenuNames& names, const std::string& extraFile) {
    StartupCommandHooks hooks;
    hooks.openHelpFile = [](const std::string& file) { OpenHelpFile(file, kDefaultHelpContext); };
    // Written by the administrator: %G, %P and %NAME% references count.
    EditorOpening fromFile;
    fromFile.expandReferences = true;
    hooks.openTextFile = [fromFile](const std::string& file) {
        OpenFileForEditing(file, fromFile);
    };
    hooks.postCommand = [&app](uint16_t command) {
        app.postToMainLoop(Event::command(evCommand, command));
    };
    hooks.setShellOption = [&app](const std::string& option) {
        app.runner().SetShellOptions(option);
    };
    hooks.askPassword = [&app] { return app.runner().StartupPassword(); };
    const std::string path = StartupCommandsPath(names);
    const StartupCommandsRead read = ReadStartupCommands(path);
    if (read.error != 0 && read.error != ENOENT)
        ShellAlert(HostTextString(HostText::StartupFileUnreadable),
                   {path, FileErrorReason(read.error, kStartupCommandsLimit)}, afError | afOK);
    if (read.firstRefused)
        ShellAlert(HostTextString(HostText::StartupLineRefused),
                   {read.firstRefused->line, path, CodePointName(read.firstRefused->character)},
                   afError | afOK);
    if (ApplyStartupCommands(read.instructions, hooks)) return false;

    const ExtraFileAction extra = ExtraFileActionFor(extraFile);
    if (extra.kind == ExtraFileAction::Kind::Help) OpenHelpFile(extra.file, kDefaultHelpContext);
    if (extra.kind == ExtraFileAction::Kind::Text) OpenFileForEditing(extra.file, fromFile);
    return true;
}

struct ChosenMenu {
    std::string path;
    MenuFileText file;
};

// The menu file when it exists and can be read; otherwise message 100 (or,
// for a file that cannot be read, the reason) and the file dialog, until a
// file serves. nullopt when the user gave up. A restricted shell offers no
// dialog: a menu of the user's own would be a way out.
std::optional<ChosenMenu> ChooseMenuFile(std::string path, bool restricted) {
    HostPath host = ResolvePath(path).host;
    for (;;) {
        MenuFileRead read = ReadMenuFile(host);
        if (read.Ok()) return ChosenMenu{path, std::move(read.file)};
        const bool missing = read.error == ENOENT || read.error == ENOTDIR;
        const uint16_t buttons = restricted ? afOK : afOK | afCancel;
        const uint16_t answer =
            missing ? ShellAlert(CatalogueText(Msg::MenuFileMissing), {path}, afWarning | buttons)
                    : ShellAlert(HostTextString(HostText::MenuFileUnreadable),
                                 {path, FileErrorReason(read.error, kMenuFileMax)},
                                 afWarning | buttons);
        if (answer == cmCancel || restricted) return std::nullopt;
        std::optional<PickedFile> picked =
            ChooseFile("*.MNU", CatalogueText(Msg::ChooseMenuFile), CatalogueText(Msg::NameLabel));
        if (!picked) return std::nullopt;
        path = std::move(picked->name);
        // The listed name's own host bytes, where a '?' shows what CP437 lacks.
        host = picked->host.empty() ? ResolvePath(path).host : std::move(picked->host);
    }
}

// -c as sshd, scp and sftp give it to a login shell: /bin/sh runs the
// command only where the system allows it; the words stay words.
int RunGivenCommand(const LoginOptions& options, const LoginSettings& system) {
    const std::string settings = std::string(kSystemConfigDirectory) + kLoginSettingsFile;
    if (!system.allowCommands || system.restricted) {
        std::fprintf(stderr,
                     "velkorix: this account runs menus only: the command given with -c is "
                     "refused (\"commands = allow\" in %s allows commands)\n",
                     settings.c_str());
        return 1;
    }
    std::vector<std::string> argv{"sh", "-c", *options.command};
    argv.insert(argv.end(), options.commandArguments.begin(), options.commandArguments.end());
    const std::string reason = ReplaceProcess("/bin/sh", argv);
    std::fprintf(stderr, "velkorix: cannot start /bin/sh: %s\n", reason.c_str());
    return 127;
}

// What a restricted start refuses before anything else runs: the options
// that choose where files go.
std::optional<std::string> RestrictedRefusal(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::string upper = Cp437UpperCase(argument);
        if (upper.starts_with("/SWP=") || upper.starts_with("/CFG=")) return argument;
    }
    return std::nullopt;
}

// A restricted shell: no interpreter or temporary directory chosen by the
// environment, no stop into the parent shell, files only from the data
// directory (where the shell starts: the home directory of a login).
// False, said on the standard error, when it cannot be set up.
bool Restrict(const std::vector<std::string>& arguments) {
    if (const std::optional<std::string> refused = RestrictedRefusal(arguments)) {
        std::fprintf(stderr, "velkorix: a restricted shell takes no %s\n", refused->c_str());
        return false;
    }
    RemoveHostEnvironment("COMSPEC");
    RemoveHostEnvironment("TMPDIR");
    IgnoreStopRequests();
    const HostPath data = CurrentHostDirectory();
    if (data.empty() || !ConfineFilesTo(data)) {
        std::fprintf(stderr, "velkorix: a restricted shell needs a current directory\n");
        return false;
    }
    return true;
}

// The menu and settings of a login start when no menu was named; failed,
// said on the standard error, when code page 437 cannot write their paths.
struct LoginMenuChoice {
    std::optional<std::string> menuPath;  // CP437
    std::string configPath;               // CP437, empty: beside the menu
    bool failed = false;
};
LoginMenuChoice ChooseLoginMenu(bool restricted) {
    const LoginPlaces places = LoginPlacesFor(GetHostEnvironment("XDG_CONFIG_HOME").value_or(""),
                                              GetHostEnvironment("HOME").value_or(""));
    // The user could change a menu kept in the data directory.
    const LoginMenu menu = FindLoginMenu(places, [restricted](const std::string& place) {
        return !restricted || !WithinConfinement(HostPath(place));
    });
    LoginMenuChoice choice;
    const Cp437Conversion file = HostToCp437(menu.menuFile);
    const Cp437Conversion config = HostToCp437(menu.configFile);
    if (!file.lossless || !config.lossless) {
        std::fprintf(stderr, "velkorix: %s holds a character code page 437 lacks\n",
                     (file.lossless ? menu.configFile : menu.menuFile).c_str());
        choice.failed = true;
        return choice;
    }
    if (!places.user.empty()) {
        if (const int error = MakeOwnerOnlyDirectories(HostPath(places.user)))
            std::fprintf(stderr, "velkorix: cannot make %s: %s\n", places.user.c_str(),
                         FileErrorDescription(error).c_str());
    }
    choice.menuPath = file.text;
    choice.configPath = config.text;
    return choice;
}

int RunShell(int argc, char** argv) {
    // A crash must not leave the password typed at PASSWORD in a core file.
    KeepOutOfCoreDumps();
    const std::string executable = RunningExecutablePath(argc > 0 ? argv[0] : "velkorix");
    // The process-wide objects, made here in this order and destroyed in
    // reverse: the catalogue (the terminal's restoration and the
    // application's destruction may still need its texts), the settings,
    // the console, what the editors share, the application (whose desktop
    // holds the editor windows).
    CatalogueOpening catalogue = OpenMessageCatalogue(executable);
    for (const std::string& passed : catalogue.passedOver)
        std::fprintf(stderr, "velkorix: passed over the message catalogue %s\n", passed.c_str());
    if (!catalogue.ok) {
        std::fprintf(stderr, "velkorix: %s\n", catalogue.error.c_str());
        return 1;
    }
    const CatalogueInstallation catalogueInstalled(*catalogue.catalogue);

    // Checking needs no terminal: the file names stay the host's bytes.
    if (argc > 1 && std::string_view(argv[1]) == "--check") {
        return RunMenuCheck({argv + 2, argv + argc}, std::cout, std::cerr);
    }

    const LoginOptions login = TakeLoginOptions({argv, argv + argc});
    if (!login.error.empty()) {
        std::fprintf(stderr, "velkorix: %s\n", login.error.c_str());
        return 2;
    }
    LoginSettings system;
    if (login.login || login.command) {
        const std::string path = std::string(kSystemConfigDirectory) + kLoginSettingsFile;
        system = ReadLoginSettings(path);
        for (const std::string& problem : system.problems)
            std::fprintf(stderr, "velkorix: %s: %s\n", path.c_str(), problem.c_str());
    }
    if (login.command) return RunGivenCommand(login, system);
    const bool restricted = login.restricted || (login.login && system.restricted);
    if (restricted && !Restrict(login.rest)) return 1;

    std::optional<RunLog> runLog = RunLog::SystemLog();
    if (login.logFile) {
        std::string reason;
        runLog = RunLog::OpenFile(HostPath(*login.logFile), &reason);
        if (!runLog) {
            std::fprintf(stderr, "velkorix: the log %s cannot be written: %s\n",
                         login.logFile->c_str(), reason.c_str());
            return 1;
        }
    }

    std::vector<const char*> rest;
    for (const std::string& argument : login.rest) rest.push_back(argument.c_str());
    const HostArguments host = ArgumentsFromHost(int(rest.size()), rest.data());
    for (const std::string& argument : host.unconvertible)
        std::fprintf(stderr, "velkorix: ignored: %s holds %s, which code page 437 lacks\n",
                     argument.c_str(),
                     CodePointName(HostToCp437(argument).firstLacking.value_or(U'\uFFFD')).c_str());
    const CommandLine line = ParseCommandLine(host.arguments);
    if (line.helpRequested) {
        std::fputs(CommandLineHelpText(BaseName(executable)).c_str(), stdout);
        return 0;
    }
    if (line.versionRequested) {
        std::printf("%s\n", kVersion);
        return 0;
    }

    // The executable's own name stands for the menu only when code page 437
    // can write it: a '?' of the conversion would be a wildcard.
    const Cp437Conversion ownName = HostToCp437(executable);
    if (!line.menuPath && !login.login && ownName.firstLacking) {
        std::fprintf(stderr,
                     "velkorix: %s holds %s, which code page 437 lacks: name the menu file\n",
                     executable.c_str(), CodePointName(*ownName.firstLacking).c_str());
        return 1;
    }
    std::optional<std::string> menuPath = line.menuPath;
    std::string configPath = line.configPath;
    if (login.login && !menuPath) {
        const LoginMenuChoice choice = ChooseLoginMenu(restricted);
        if (choice.failed) return 1;
        menuPath = choice.menuPath;
        if (configPath.empty()) configPath = choice.configPath;
    }
    const MenuNames names = SettleMenuNames(menuPath.value_or(ownName.text));
    if (configPath.empty()) configPath = FindShellConfig(names, CurrentDirectory());
    const HostPath configHost = configPath.empty() ? HostPath() : ResolvePath(configPath).host;
    const HostPath menuHost = ResolvePath(names.menuPath).host;
    if (restricted && WithinConfinement(menuHost)) {
        std::fprintf(stderr,
                     "velkorix: a restricted shell does not run the menu %s: it lies in the data "
                     "directory %s, where its user could change it\n",
                     menuHost.c_str(), FileConfinement()->c_str());
        return 1;
    }

    // Before the desktop exists: a corrupt file's notice goes to the plain
    // screen; one that cannot be read is told once the desktop exists.
    ShellSettings settings;
    const ConfigReadResult configRead = ReadShellConfig(configHost, settings, std::cout, std::cin);

    std::string error;
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) {
        std::fprintf(stderr, "velkorix: %s\n", error.c_str());
        return 1;
    }
    SaveResult configSave;
    const std::string configName =
        configPath.empty()
            ? std::string()
            : Cp437ToHost(SplitPath(configPath).name + SplitPath(configPath).extension);
    const auto saveConfig = [configHost, menuHost, configName, &settings, &configSave] {
        configSave = WriteShellConfig(configHost, menuHost, settings, configName);
    };
    // On the restored screen: the settings of the run are lost, the old
    // file is as it was.
    const auto reportFailedSave = [configHost, menuHost, &configSave] {
        if (configSave.Ok()) return false;
        const HostPath target = configHost.empty() ? ShellConfigPathFor(menuHost) : configHost;
        const std::string text = FormatString(
            HostTextString(HostText::ConfigFileNotSaved),
            {DisplayPath(target), FileWriteReason(configSave.refusal, configSave.error)});
        std::fprintf(stderr, "velkorix: %s\n", Cp437ToHost(text).c_str());
        return true;
    };
    // A closed terminal window or a kill still saves the settings, and a
    // save that failed is told before the process ends by the signal.
    SetShutdownHook([&saveConfig, &reportFailedSave, &configSave, &console](int) {
        SaveEditorRecovery();
        saveConfig();
        if (configSave.Ok()) return;
        console->suspend();
        reportFailedSave();
    });

    ShellHooks hooks;
    hooks.saveConfig = saveConfig;
    hooks.restricted = restricted;
    hooks.executableDirectory = DisplayPath(HostPath(SplitPath(executable).directory));
    hooks.failBeforeDesktop = [&console](const std::vector<std::string>& lines) {
        console->suspend();
        for (const std::string& text : lines) std::printf("%s\n", Cp437ToHost(text).c_str());
        std::fflush(stdout);
        RemoveOpenRunFiles();
        std::exit(1);
    };
    EditorEnvironment editors;
    const EditorEnvironmentInstallation editorsInstalled(editors);
    {
        ShellPaths paths{names.menuPath, names.menuDirectory, names.menuName};
        ShellApp app(*console, console->settings().kind, paths, settings, hooks);
        app.runner().Prepare(
            {names.menuPath, line.swapDirectory, executable, line.shellOption, &*runLog, {}});
        InstallEditors(app);
        OfferRecoveredTexts();
        // A menu chosen in the dialog is compiled, but the .CMD, .CFG, .HLP
        // and .SCR names keep deriving from the name settled above.
        if (configRead.status == ConfigReadStatus::Unreadable)
            ShellAlert(HostTextString(HostText::ConfigFileUnreadable),
                       {configPath, FileErrorReason(configRead.error)}, afError | afOK);
        if (std::optional<ChosenMenu> menu = ChooseMenuFile(names.menuPath, restricted)) {
            app.SetMenuPath(menu->path);
            app.CompileMenu(std::move(menu->file));
            if (ObeyStartupFiles(app, names, line.extraFile)) app.run();
        }
    }
    SetShutdownHook(nullptr);
    console.reset();
    return reportFailedSave() ? 1 : 0;
}

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    return vx::RunShell(argc, argv);
}
