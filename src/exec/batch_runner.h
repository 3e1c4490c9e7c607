// Running a command block: the batch file is written from the block's lines
// (@ECHO OFF, then every line that is not a verb, CP437, CR LF), the
// interpreter runs it with the verb results as parameters, and the after-run
// requests follow (open a file, open help, show routed output, quit, tile,
// cascade, reopen the menu). The commands of a help topic run the same way.
//
// The run's base is batchBase, or batchBase + 1, 2, ... while other running
// shells hold it; its .BAT is a RunFile (owner-only, locked) and is deleted
// on every path: a cancelled dialog and a failed start included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exec/command_verbs.h"
#include "exec/pending_events.h"
#include "exec/routed_message.h"
#include "exec/swap_exec.h"
#include "exec/swap_space.h"
#include "toolkit/alert_flags.h"
#include "toolkit/event.h"
#include "toolkit/menu_records.h"

namespace vx {

// What a run needs of the application (the real one is ShellRunHost).
class RunHost : public CommandLineHost {
  public:
    virtual bool DesktopExists() const = 0;
    // The item was chosen with Ctrl+Return or the right mouse button.
    virtual bool PromptRequested() const = 0;
    virtual void ShowAlert(std::string_view text, AlertFlags flags) = 0;
    virtual void ShowAlertSized(std::string_view text, int width, int height, AlertFlags flags) = 0;
    // Editor and text-viewer windows open (the clipboard not counted).
    virtual int DocumentWindowCount() const = 0;
    // Asks every window to close (modified editors ask about saving).
    virtual void ClearDesktop() = 0;
    // A box of WaitBoxSize(message), titled message 144, centred, not modal.
    virtual void ShowWaitBox(std::string_view message) = 0;
    virtual void HideWaitBox() = 0;
    virtual void OpenFileForEditing(std::string_view spec, bool viewOnly, bool modal) = 0;
    virtual void OpenHelpWindow(std::string_view file, uint16_t context) = 0;
    // The application's single pending event (each put replaces it).
    virtual void PutEvent(const Event& event) = 0;
    virtual PendingEventQueue& EventQueue() = 0;
    virtual const Menu* CurrentMenuBar() = 0;

    // Runs the interpreter (the terminal handed over around it).
    virtual int RunChild(const ChildCommand& command, bool keepScreen,
                         const RunFilePlace& swapBase) = 0;
    // The dialog of a help topic's line, as the verb's, with rebuildMenus
    // on. nullopt: that dialog is not available, and the line does nothing.
    virtual std::optional<VerbResult> RunTopicDialog(InteractiveVerb verb, std::string_view line,
                                                     const ArgumentList& arguments);
};

struct RunSettings {
    SwapLocation location;     // from ChooseSwapLocation at start-up
    std::string shellOptions;  // " /E:1024" or empty
    Interpreter interpreter;
};

// What one run did, for the caller and for tests.
struct RunOutcome {
    int status = 0;    // 0, a DOS error code (31: the output or a drive), or -5 (no swap file)
    bool ran = false;  // the interpreter was started
    // A line was refused (a value would have decided what runs): nothing
    // ran, and no after-run action followed.
    bool refused = false;
    bool cancelled = false;  // a dialog was cancelled: nothing ran
    std::string tail;        // the command tail, as the original shell built it
    std::string base;        // the base the run won (CP437)
    std::string batch;       // the batch file's bytes as written
    // The batch file could not be created before the desktop exists: the
    // lines for the plain screen, after which the program ends (exit code 1).
    std::vector<std::string> failureBeforeDesktop;
};

RunOutcome RunCommand(const std::vector<std::string>& lines, const RunSettings& settings,
                      RunHost& host, const MacroSources& sources);

// A line of a help topic that runs commands: the line of a dialog, or a
// command for the batch file (no verb: PARAMETER, VIEW ... are commands).
struct TopicCommandLine {
    std::optional<InteractiveVerb> dialog;
    std::string text;  // CP437, trimmed on the left
};

// The lines in order: each dialog's result appended to the arguments (after
// a cancel the dialogs still come, and nothing runs), each command expanded
// into the batch file as the author wrote it (environment names looked up
// in upper case), "CLS" last. The tail is the original's for topics: shell
// options, " /C ", the base, one blank, then the argument text. The editor
// windows stay open; the rest is RunCommand's, failures included.
RunOutcome RunTopicCommands(const std::vector<TopicCommandLine>& lines, const RunSettings& settings,
                            RunHost& host, const MacroSources& sources);

// "@ECHO OFF" and the lines, each ended by CR LF.
std::string BatchFileText(const std::vector<std::string>& lines);

struct BoxSize {
    int width = 0;
    int height = 0;
};
// The wait box: (message length + 6) x 5.
BoxSize WaitBoxSize(std::string_view message);
// The box of routed output of `length` characters (20 when shorter than 21).
BoxSize RoutedMessageBoxSize(std::size_t length);

}  // namespace vx
