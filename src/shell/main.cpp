// velkorix: start-up and shutdown of the shell.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/file_utils.h"
#include "common/shell_config.h"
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
#include "shell/shell_run_host.h"
#include "shell/shell_views.h"
#include "shell/startup_commands.h"
#include "shell/startup_paths.h"
#include "toolkit/alert_flags.h"
#include "toolkit/message_catalogue.h"

namespace vx {
namespace {

constexpr char kVersion[] = "velkorix 0.1.0";
constexpr uint16_t kDefaultHelpContext = 5000;

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The .CMD file, then the extra file of the command line. True when the
// event loop may run.
bool ObeyStartupFiles(ShellApp& app, const MenuNames& names, const std::string& extraFile) {
    StartupCommandHooks hooks;
    hooks.openHelpFile = [](const std::string& file) { OpenHelpFile(file, kDefaultHelpContext); };
    hooks.openTextFile = [](const std::string& file) { OpenFileForEditing(file); };
    hooks.postCommand = [&app](uint16_t command) {
        app.postToMainLoop(Event::command(evCommand, command));
    };
    hooks.setShellOption = [&app](const std::string& option) {
        app.runner().SetShellOptions(option);
    };
    hooks.askPassword = [&app] { return app.runner().StartupPassword(); };
    const StartupCommandsRead read = ReadStartupCommands(StartupCommandsPath(names));
    if (ApplyStartupCommands(read.instructions, hooks)) return false;

    const ExtraFileAction extra = ExtraFileActionFor(extraFile);
    if (extra.kind == ExtraFileAction::Kind::Help) OpenHelpFile(extra.file, kDefaultHelpContext);
    if (extra.kind == ExtraFileAction::Kind::Text) OpenFileForEditing(extra.file);
    return true;
}

// The menu file when it exists; otherwise message 100 and the file dialog.
// Empty when the user gave up.
std::string ChooseMenuFile(const std::string& menuPath) {
    if (FileExists(menuPath)) return menuPath;
    if (ShellAlert(CatalogueText(100), {menuPath}, afWarning | afOK | afCancel) == cmCancel)
        return {};
    const std::optional<PickedFile> picked =
        PickFile("*.MNU", CatalogueText(101), CatalogueText(102));
    return picked ? picked->name : std::string();
}

int RunShell(int argc, char** argv) {
    const std::string executable = RunningExecutablePath(argc > 0 ? argv[0] : "velkorix");
    // The process-wide objects, made here in this order and destroyed in
    // reverse: the catalogue (the terminal's restoration and the
    // application's destruction may still need its texts), the settings,
    // the console, the application.
    CatalogueOpening catalogue = OpenMessageCatalogue(executable);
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
        std::fprintf(stderr,
                     "velkorix: ignored (the name cannot be written in code page 437): %s\n",
                     argument.c_str());
    const CommandLine line = ParseCommandLine(host.arguments);
    if (line.helpRequested) {
        std::fputs(CommandLineHelpText(BaseName(executable)).c_str(), stdout);
        return 0;
    }
    if (line.versionRequested) {
        std::printf("%s\n", kVersion);
        return 0;
    }

    const MenuNames names = SettleMenuNames(line.menuPath.value_or(HostToCp437(executable).text));
    std::string configPath = line.configPath;
    if (configPath.empty()) configPath = FindShellConfig(names, CurrentDirectory());
    const HostPath configHost = configPath.empty() ? HostPath() : ResolvePath(configPath).host;
    const HostPath menuHost = ResolvePath(names.menuPath).host;

    // Before the desktop exists: a corrupt file's notice goes to the plain screen.
    ShellSettings settings;
    ReadShellConfig(configHost, settings, std::cout, std::cin);

    std::string error;
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) {
        std::fprintf(stderr, "velkorix: %s\n", error.c_str());
        return 1;
    }
    const auto saveConfig = [configHost, menuHost, &settings] {
        WriteShellConfig(configHost, menuHost, settings);
    };
    // A closed terminal window or a kill still saves the settings.
    SetShutdownHook([saveConfig](int) { saveConfig(); });

    ShellHooks hooks;
    hooks.saveConfig = saveConfig;
    hooks.failBeforeDesktop = [&console](const std::vector<std::string>& lines) {
        console->suspend();
        for (const std::string& text : lines) std::printf("%s\n", Cp437ToHost(text).c_str());
        std::fflush(stdout);
        RemoveOpenRunFiles();
        std::exit(1);
    };
    {
        ShellPaths paths{names.menuPath, names.menuDirectory, names.menuName};
        ShellApp app(*console, console->settings().kind, paths, settings, hooks);
        app.runner().Prepare({names.menuPath, line.swapDirectory, executable, line.shellOption});
        // A menu chosen in the dialog is compiled, but the .CMD, .CFG, .HLP
        // and .SCR names keep deriving from the name settled above.
        const std::string menuFile = ChooseMenuFile(names.menuPath);
        if (!menuFile.empty()) {
            paths.menuPath = menuFile;
            app.SetMenuPath(menuFile);
            app.CompileMenu();
            if (ObeyStartupFiles(app, names, line.extraFile)) app.run();
        }
    }
    SetShutdownHook(nullptr);
    console.reset();
    return 0;
}

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    return vx::RunShell(argc, argv);
}
