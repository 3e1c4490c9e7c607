// The shell's one application object: desktop, menu bar, status line with
// hints, the lists compiled from the menu file, the built-in commands, the
// user commands, the clock and the reload of the menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/shell_config.h"
#include "dialogs/big_letter_dialog.h"
#include "dialogs/built_rom_font.h"
#include "exec/pending_events.h"
#include "menulang/menu_compiler.h"
#include "menulang/string_table.h"
#include "platform/host_system.h"
#include "shell/shell_accessories.h"
#include "toolkit/application.h"

namespace vx {

class ShellRunHost;
class ShellHelpHost;
class ShellPrinter;
class ShellScreenPicture;
struct PrintService;

// The names start-up settled: the menu file, and the directory (with its
// trailing '/', or empty) and name that the .HLP and .SCR names derive from.
struct ShellPaths {
    std::string menuPath;
    std::string menuDirectory;
    std::string menuName;
};

// What the application hands to the pieces wired in from outside.
struct ShellHooks {
    // Runs a command block in place of the batch runner (tests).
    std::function<void(const CommandBlock& block)> runCommandBlock;
    // Writes the shell configuration (at destruction).
    std::function<void()> saveConfig;
    // The batch file could not be created before the desktop exists: start-up
    // writes `lines` on the plain screen and ends the program.
    std::function<void(const std::vector<std::string>& lines)> failBeforeDesktop;
    // The local time the clock shows (unset: the system's).
    std::function<LocalDateTime()> timeOfDay;
    // Where the running executable lies (with its trailing '/', or empty):
    // ORK_HELP.HLP is looked for there and in the installed data directory.
    std::string executableDirectory;
    // A restricted shell: F12 shows no user screen.
    bool restricted = false;
    // Takes every print job in place of the printer ports (unset: the ports).
    PrintService* printService = nullptr;
};

// How long the status-line notice stays, in milliseconds.
inline constexpr uint64_t kNoticeMs = 5000;

class ShellApp : public Application, public MenuCompilerHost, public MenuDiagnostics {
  public:
    // `settings` (made in main) outlives the application, which reads and
    // changes it for the whole run.
    ShellApp(Console& console, ScreenKind kind, ShellPaths paths, ShellSettings& settings,
             ShellHooks hooks = {});
    // Writes the shell configuration.
    ~ShellApp() override;

    // --- the toolkit's operations ---
    // The queued events first; the double-right-click pop-up menu;
    // promptRequested; Ctrl+Return delivered as Return.
    void getEvent(Event& event) override;
    void handleEvent(Event& event) override;
    // The clock, the notice timeout, the menu bar kept open while no window
    // is, the commands that need a window, the reload flag.
    void idle() override;
    // The clock's next change and the notice's end.
    std::optional<uint64_t> idleDeadline() override;
    View* initMenuBar(const Rect& bounds) override;
    View* initStatusLine(const Rect& bounds) override;
    void outOfMemory() override;
    // Alt+X and F10 (cmCloseOrQuit) still quit while the screen is too small.
    bool quitsWhenTooSmall(uint16_t command) const override;

    // --- the menu file ---
    // Compiles the menu file as read into the lists; a file that holds
    // no MENU, or more than memory allows, is reported.
    void CompileMenu(MenuFileText file);
    // Reads the menu file and compiles it; false after reporting a file
    // that cannot be read (the lists stay as they were).
    bool CompileMenu();
    // Closes the editor windows if need be and compiles the file again; a
    // file that cannot be read any more is reported and the menu stays.
    void ReloadMenu();

    // --- operations offered to the rest of the shell ---
    void ExecuteUserCommand(uint16_t command);
    void ClearDesktop();
    void ChooseFileToEdit();
    void NewEditorFile();
    void ShowAbout();
    void RunHelp();
    // The pending-event queue: one event moves to the pending slot at each
    // fetch; a full queue drops its oldest event.
    PendingEventQueue& pendingEvents() { return queue_; }
    // The batch runner's view of the application.
    ShellRunHost& runner() { return *runner_; }
    // The printer every window that prints is handed.
    PrintService& printService();
    // The desktop's screen picture (the .SCR files).
    ShellScreenPicture& screenPicture() { return *picture_; }
    // The status-line notice of a switch of help files (message 181).
    void ShowFileNotice();
    bool NoticeShown() const { return noticeShown_; }
    // The status line's hint for a help context.
    std::string StatusHint(uint16_t context) const;

    const ShellPaths& paths() const { return paths_; }
    // The menu file chosen in place of a missing one.
    void SetMenuPath(std::string path) { paths_.menuPath = std::move(path); }
    const MenuTables& tables() const { return tables_; }
    ShellSettings& settings() { return settings_; }
    const StringTable& strings() const { return strings_; }
    View* clock() const { return clock_; }
    // The local time: the hook's when set, else the system's.
    LocalDateTime timeOfDay() const {
        return hooks_.timeOfDay ? hooks_.timeOfDay() : CurrentDateTime();
    }
    // The editor's big letters, with the font they last used.
    BigLetters& bigLetters() { return bigLetters_; }

    // The last selection was made with the right button or Ctrl+Return.
    bool promptRequested = false;
    // The menu must be rebuilt (a parameter shown in a caption changed, the
    // menu file's editor window closed): the next idle step reloads.
    bool menuFileEdited = false;
    // Open editor and text-viewer windows (help windows count their own).
    int documentWindowCount = 0;

    // --- MenuCompilerHost, MenuDiagnostics ---
    Rect Extent() const override { return getExtent(); }
    bool IsCommandEnabled(uint16_t command) const override { return commandEnabled(command); }
    void InstallMenuBar(MenuDefinition& definition) override;
    void RunCommandBlock(const CommandBlock& block) override;
    void CompileStringTable(MenuLexer& lexer) override;
    SlotTables Slots() const override { return {&settings_.globals, &settings_.params}; }
    // Errors show their box; warnings are for `velkorix --check`.
    void Report(const MenuDiagnostic& diagnostic) override;

  private:
    // The menu file's bytes, or nullopt after reporting why not.
    std::optional<MenuFileText> ReadMenu() const;
    void InstallBar(View* bar);
    void PlaceClock(const ClockRequest& request);
    void KeepClockInFront();
    void OpenPopupMenu(Event& event);
    void UpdateWindowCommands();
    // Commands a focused help window gives a meaning of its own; true when it took one.
    bool OfferToHelpWindow(Event& event);
    std::string ShellHelpFile() const;

    ShellPaths paths_;
    ShellSettings& settings_;
    ShellHooks hooks_;
    MenuTables tables_;
    StringTable strings_;
    std::vector<std::string> hints_;
    PendingEventQueue queue_;
    std::unique_ptr<ShellRunHost> runner_;
    std::unique_ptr<ShellHelpHost> helpHost_;
    std::unique_ptr<ShellPrinter> printer_;
    std::unique_ptr<ShellScreenPicture> picture_;
    ShellClipboard clipboard_;
    View* clock_ = nullptr;
    BigLetters bigLetters_{BuiltRomGlyphs()};
    bool helpBusy_ = false;
    bool noticeShown_ = false;
    uint64_t noticeTime_ = 0;
};

// The application while it exists, or nullptr.
ShellApp* TheShell();

}  // namespace vx
