// What the batch runner, the verbs, the slot stores and the password and
// parameter dialogs need of the shell application, answered with the real
// boxes and the application's queue, menu bar and console.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmddialogs/default_params.h"
#include "cmddialogs/password.h"
#include "cmddialogs/verb_slots.h"
#include "common/slot_store.h"
#include "exec/batch_runner.h"
#include "menulang/menu_definitions.h"
#include "platform/child_process.h"
#include "platform/run_log.h"

namespace vx {

class ShellApp;
class View;

// What start-up settled for running programs.
struct ShellRunSetup {
    std::string menuFile;       // the menu file as settled (CP437)
    std::string swapDirectory;  // the /SWP= directory, or empty
    std::string executable;     // the running velkorix (host path): velkorix-cmd lies beside it
    std::string shellOptions;   // " /E:..." or empty
    // Where each item run is recorded (main's, outliving the host); none: not recorded.
    RunLog* runLog = nullptr;
    // Set: called in place of starting the interpreter, its status taken as
    // the child's (a harness that must not start programs).
    std::function<int(const ChildCommand& command)> runChild;
};

class ShellRunHost final : public RunHost,
                           public SlotStoreHost,
                           public PasswordDialogs,
                           public ParameterDialogHost,
                           public VerbSlotHost {
  public:
    explicit ShellRunHost(ShellApp& app);
    ~ShellRunHost() override;

    // Chooses the swap location and the interpreter. When no location
    // works, message 171 is shown (the desktop exists by then) and every
    // user command is refused with it.
    void Prepare(const ShellRunSetup& setup);
    // A /E: line of the start-up command file.
    void SetShellOptions(std::string options) { settings_.shellOptions = std::move(options); }
    const RunSettings& settings() const { return settings_; }

    // A command block chosen from a menu, recorded in the run log.
    RunOutcome Run(const CommandBlock& block);
    // The lines of a help topic that runs commands.
    RunOutcome RunTopic(const std::vector<TopicCommandLine>& lines);
    // The macros' view of the settings, the stored password and the environment.
    MacroSources Sources();
    // The settings' stored password, for the password dialogs.
    PasswordStore PasswordStoreOfSettings();

    // The PASSWORD line of the start-up command file: the menu password is
    // asked for, or a first one set when none is stored. False: refused.
    bool StartupPassword();

    // --- RunHost ---
    bool DesktopExists() const override;
    bool PromptRequested() const override;
    void ShowAlert(std::string_view text, AlertFlags flags) override;
    void ShowAlertSized(std::string_view text, int width, int height, AlertFlags flags) override;
    int DocumentWindowCount() const override;
    void ClearDesktop() override;
    void ShowWaitBox(std::string_view message) override;
    void HideWaitBox() override;
    void OpenFileForEditing(std::string_view spec, bool viewOnly, bool modal) override;
    void OpenHelpWindow(std::string_view file, uint16_t context) override;
    void PutEvent(const Event& event) override;
    PendingEventQueue& EventQueue() override;
    // Also SlotStoreHost's: the installed bar's menu.
    Menu* CurrentMenuBar() override;
    int RunChild(const ChildCommand& command, bool keepScreen,
                 const RunFilePlace& swapBase) override;
    std::optional<VerbResult> RunTopicDialog(InteractiveVerb verb, std::string_view line,
                                             const ArgumentList& arguments) override;

    // The dialog of an interactive verb line; help-topic commands call it
    // with rebuildMenus on. `arguments`: the results so far, which PICKLIST
    // refers to. nullopt for a verb without a dialog here.
    std::optional<VerbResult> RunVerbDialog(InteractiveVerb verb, std::string_view line,
                                            bool rebuildMenus,
                                            const std::vector<std::string>& arguments = {});

    // --- CommandLineHost ---
    std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb verb, std::string_view line,
                                                 const ArgumentList& arguments) override;
    bool CheckPassword() override;
    uint16_t LastHelpContext() const override;

    // --- SlotStoreHost, ParameterDialogHost ---
    void RequestMenuReload() override;
    void RedrawScreenPicture() override;
    std::optional<std::array<ParamEntry, kSlotCount>> RunParameterDialog(
        const ParameterDialogSpec& spec) override;

    // --- VerbSlotHost ---
    std::string SlotText(SlotRef slot) const override;
    void StoreSlot(SlotRef slot, std::string_view value, bool rebuildMenus) override;

    // --- PasswordDialogs ---
    std::optional<std::string> AskMasked(std::string_view title, std::string_view label,
                                         std::string_view initial, std::size_t maxLength) override;
    uint16_t Alert(std::string_view text, AlertFlags flags) override;

  private:
    class HandOver;
    void Record(const CommandBlock& block, std::string start, const RunOutcome& outcome);
    void AskInterpreterOnce();

    ShellApp& app_;
    RunSettings settings_;
    RunLog* runLog_ = nullptr;
    std::string user_, terminal_;
    bool runLogFailureShown_ = false;
    std::optional<ChildEnd> lastEnd_;  // of the last interpreter run
    SwapSpace swapSpace_;              // the one reservation of a run
    std::unique_ptr<HandOver> handOver_;
    View* waitBox_ = nullptr;
    std::function<int(const ChildCommand& command)> runChild_;
};

}  // namespace vx
