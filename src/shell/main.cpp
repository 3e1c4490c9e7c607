// velkorix: start-up and shutdown of the shell.
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_error_text.h"
#include "common/shell_config.h"
#include "editor/editor_environment.h"
#include "help/help_file_layout.h"
#include "menulang/menu_source.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/path_resolver.h"
#include "platform/readonly_file.h"
#include "platform/run_file.h"
#include "platform/terminal_console.h"
#include "platform/terminal_signals.h"
#include "shell/command_line.h"
#include "shell/menu_check.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_run_host.h"
#include "shell/shell_views.h"
#include "shell/startup_commands.h"
#include "shell/startup_paths.h"
#include "toolkit/alert_flags.h"
#include "toolkit/host_texts.h"
#include "toolkit/message_catalogue.h"
#include "toolkit/string_format.h"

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
// file serves. nullopt when the user gave up.
std::optional<ChosenMenu> ChooseMenuFile(std::string path) {
    HostPath host = ResolvePath(path).host;
    for (;;) {
        MenuFileRead read = ReadMenuFile(host);
        if (read.Ok()) return ChosenMenu{path, std::move(read.file)};
        const bool missing = read.error == ENOENT || read.error == ENOTDIR;
        const uint16_t answer =
            missing ? ShellAlert(CatalogueText(100), {path}, afWarning | afOK | afCancel)
                    : ShellAlert(HostTextString(HostText::MenuFileUnreadable),
                                 {path, FileErrorReason(read.error, kMenuFileMax)},
                                 afWarning | afOK | afCancel);
        if (answer == cmCancel) return std::nullopt;
        std::optional<PickedFile> picked =
            PickFile("*.MNU", CatalogueText(101), CatalogueText(102));
        if (!picked) return std::nullopt;
        path = std::move(picked->name);
        // The listed name's own host bytes, where a '?' shows what CP437 lacks.
        host = picked->host.empty() ? ResolvePath(path).host : std::move(picked->host);
    }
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

    const HostArguments host = ArgumentsFromHost(argc, argv);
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
    if (!line.menuPath && ownName.firstLacking) {
        std::fprintf(stderr,
                     "velkorix: %s holds %s, which code page 437 lacks: name the menu file\n",
                     executable.c_str(), CodePointName(*ownName.firstLacking).c_str());
        return 1;
    }
    const MenuNames names = SettleMenuNames(line.menuPath.value_or(ownName.text));
    std::string configPath = line.configPath;
    if (configPath.empty()) configPath = FindShellConfig(names, CurrentDirectory());
    const HostPath configHost = configPath.empty() ? HostPath() : ResolvePath(configPath).host;
    const HostPath menuHost = ResolvePath(names.menuPath).host;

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
        app.runner().Prepare({names.menuPath, line.swapDirectory, executable, line.shellOption});
        InstallEditors(app);
        OfferRecoveredTexts();
        // A menu chosen in the dialog is compiled, but the .CMD, .CFG, .HLP
        // and .SCR names keep deriving from the name settled above.
        if (configRead.status == ConfigReadStatus::Unreadable)
            ShellAlert(HostTextString(HostText::ConfigFileUnreadable),
                       {configPath, FileErrorReason(configRead.error)}, afError | afOK);
        if (std::optional<ChosenMenu> menu = ChooseMenuFile(names.menuPath)) {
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
