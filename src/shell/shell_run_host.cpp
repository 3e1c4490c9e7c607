#include "shell/shell_run_host.h"

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "cmddialogs/pick_directory.h"
#include "cmddialogs/pick_file.h"
#include "cmddialogs/pick_list.h"
#include "cmddialogs/prompt_dialog.h"
#include "common/global_tables.h"
#include "dialogs/message_box.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/short_string.h"
#include "shell/run_record.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_screen_picture.h"
#include "shell/shell_views.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/menu_view.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

// Texts reach the boxes as an argument, never as a format: routed output,
// paths and catalogue texts may hold '%'.
constexpr char kWholeText[] = "%s";

}  // namespace

// The terminal around a child: the whole screen is handed over, or, with
// routed output, the terminal leaves raw mode while the shell's screen and
// its wait box stay shown. Taking it back redraws everything.
class ShellRunHost::HandOver final : public TerminalHandOver {
  public:
    explicit HandOver(ShellApp& app) : app_(app) {}
    void Suspend(bool keepScreen) override {
        if (!keepScreen) {
            app_.suspend();
            return;
        }
        // Brings the screen up to date while the shell still has the terminal, so that a wait box
        // just inserted is visible during the child's run.
        app_.refresh();
        app_.console().suspendKeepingScreen();
    }
    // The same call ends both kinds of suspension, so the caller need not remember which one was
    // used.
    void Resume() override { app_.resume(); }

  private:
    ShellApp& app_;
};

ShellRunHost::ShellRunHost(ShellApp& app) : app_(app), handOver_(std::make_unique<HandOver>(app)) {}

// Defined here, where HandOver is a complete type, as the owning pointer needs that to delete it.
ShellRunHost::~ShellRunHost() = default;

void ShellRunHost::Prepare(const ShellRunSetup& setup) {
    SwapLocationInput input;
    input.menuFile = setup.menuFile;
    input.swapDirectory = setup.swapDirectory;
    input.environment = [](std::string_view name) { return GetEnvironment(name); };
    settings_.location = ChooseSwapLocation(input, swapSpace_);
    settings_.interpreter = FindInterpreter(setup.executable);
    settings_.shellOptions = setup.shellOptions;
    runLog_ = setup.runLog;
    user_ = RunLogUser();
    terminal_ = RunLogTerminal();
    runChild_ = setup.runChild;
    if (!settings_.location.usable) {
        ShowAlert(settings_.location.refusal.empty() ? CatalogueText(Msg::NoRoomForRuns)
                                                     : settings_.location.refusal,
                  afError | afOK);
    }
}

// The store points into the live settings instead of holding copies, so whatever is written
// through it changes the configuration itself.
PasswordStore ShellRunHost::PasswordStoreOfSettings() {
    ShellSettings& settings = app_.settings();
    return PasswordStore{&settings.config.menuPassword, &settings.scramble};
}

// Globals and parameters are passed by pointer, so an expansion sees values stored earlier in the
// same run. The result must not outlive the application's settings.
MacroSources ShellRunHost::Sources() {
    const ShellSettings& settings = app_.settings();
    MacroSources sources;
    sources.globals = &settings.globals;
    sources.params = &settings.params;
    // The password is unscrambled only when this function is called, so building the sources does
    // not produce the plain text. The captured reference is to the settings, not to a local copy.
    sources.plainPassword = [&settings] {
        return ScramblePassword(settings.config.menuPassword, ScrambleDirection::Unscramble,
                                settings.scramble);
    };
    sources.environment = [](std::string_view name) { return GetEnvironment(name); };
    return sources;
}

// Asked at the first run, not at start-up: a COMSPEC never used is never run.
void ShellRunHost::AskInterpreterOnce() {
    if (!settings_.interpreter.askPending) return;
    const ChannelAnswer answer = AskInterpreter(settings_.interpreter);
    if (!answer.otherVersion.empty()) {
        ShowAlert(FormatString(HostTextString(HostText::InterpreterOtherVersion),
                               {settings_.interpreter.shown, answer.otherVersion,
                                std::string(kRunValuesVersion)}),
                  afWarning | afOK);
    }
}

RunOutcome ShellRunHost::Run(const CommandBlock& block) {
    AskInterpreterOnce();
    std::string start = RunLogTimestamp();
    lastEnd_.reset();
    const RunOutcome outcome = RunCommand(block.lines, settings_, *this, Sources());
    Record(block, std::move(start), outcome);
    return outcome;
}

void ShellRunHost::Record(const CommandBlock& block, std::string start, const RunOutcome& outcome) {
    if (!runLog_) return;
    RunRecord record;
    record.user = user_;
    record.terminal = terminal_;
    const std::string& menu = app_.paths().menuPath;
    record.menu = ResolvePath(IsAbsolutePath(menu) ? menu : ExpandFullPath(menu)).host.value;
    record.item = Cp437ToHost(block.Name());
    record.start = std::move(start);
    record.end = RunLogTimestamp();
    record.outcome = outcome;
    record.ended = lastEnd_;
    std::string reason;
    if (runLog_->Write(RunRecordLine(record), &reason) || runLogFailureShown_) return;
    // Once: the runs go on, and each would say the same.
    runLogFailureShown_ = true;
    vx::ShowAlert(HostTextString(HostText::RunLogUnwritable),
                  {HostToCp437(runLog_->path().value).text, HostToCp437(reason).text},
                  afError | afOK);
}

RunOutcome ShellRunHost::RunTopic(const std::vector<TopicCommandLine>& lines) {
    AskInterpreterOnce();
    return RunTopicCommands(lines, settings_, *this, Sources());
}

// A stored password has to be entered, and the result of that check is returned. With none stored,
// the dialog for setting one runs and the result is true whatever was done in it.
bool ShellRunHost::StartupPassword() {
    const PasswordStore store = PasswordStoreOfSettings();
    if (!store.stored->empty()) return vx::CheckPassword(*this, store);
    ChangePassword(*this, store);
    return true;
}

// Shared by ordinary runs, which pass false for rebuildMenus, and topic runs, which pass true. A
// cancelled dialog gives a cancel result, kept apart from an empty text, which counts as an
// answer.
std::optional<VerbResult> ShellRunHost::RunVerbDialog(InteractiveVerb verb, std::string_view line,
                                                      bool rebuildMenus,
                                                      const std::vector<std::string>& arguments) {
    switch (verb) {
        case InteractiveVerb::Dialog:
        case InteractiveVerb::Parameter: {
            const PromptResult prompt = PromptDialog(line, rebuildMenus, *this);
            return prompt.cancelled ? VerbResult::Cancel() : VerbResult::Typed(prompt.text);
        }
        case InteractiveVerb::FileDialog:
        case InteractiveVerb::FileParam: {
            const PickFileResult pick = PickFile(line, rebuildMenus, *this);
            if (pick.cancelled) return VerbResult::Cancel();
            // The dialog was accepted without naming a file: the answer is empty text, not a
            // cancel.
            if (!pick.file) return VerbResult::Typed("");
            if (!pick.breakApart) return VerbResult::Name(pick.file->name, pick.file->host);
            // Only the displayed name is split into directory, name and extension; the host path
            // goes along whole, so the file can still be reached by its own bytes.
            const PathParts parts = SplitPath(pick.file->name);
            return VerbResult::Broken(parts.directory, parts.name, parts.extension,
                                      pick.file->host);
        }
        case InteractiveVerb::PickList: {
            const PickListResult pick = PickList(line, arguments, rebuildMenus, *this);
            return pick.cancelled ? VerbResult::Cancel() : VerbResult::Typed(pick.text);
        }
        case InteractiveVerb::PickDir: {
            const PickDirectoryResult pick = PickDirectory(line, rebuildMenus, *this);
            if (pick.cancelled) return VerbResult::Cancel();
            if (pick.text.empty()) return VerbResult::Typed("");
            // The host path accompanies the displayed name, which may not be convertible back to
            // the same bytes.
            return VerbResult::Name(pick.text, pick.host);
        }
    }
    // Any verb not listed above has no dialog here, and the empty result tells the caller so.
    return std::nullopt;
}

std::optional<VerbResult> ShellRunHost::RunInteractiveVerb(InteractiveVerb verb,
                                                           std::string_view line,
                                                           const ArgumentList& arguments) {
    return RunVerbDialog(verb, line, false, arguments.Words());
}

// --- VerbSlotHost ---

std::string ShellRunHost::SlotText(SlotRef slot) const {
    // Globals are plain strings while a parameter holds a label as well, so only its value is
    // read. StoreSlot picks its target the same way, and the two must stay in step.
    const ShellSettings& settings = app_.settings();
    return slot.kind == SlotKind::Global ? settings.globals[slot.digit]
                                         : settings.params[slot.digit].value;
}

void ShellRunHost::StoreSlot(SlotRef slot, std::string_view value, bool rebuildMenus) {
    ShellSettings& settings = app_.settings();
    std::string& target = slot.kind == SlotKind::Global ? settings.globals[slot.digit]
                                                        : settings.params[slot.digit].value;
    // This object goes along as the host through which the store can request a menu reload or
    // redraw the screen picture.
    StoreSlotValue(target, value, rebuildMenus, *this);
}

// --- RunHost ---

bool ShellRunHost::DesktopExists() const {
    return app_.desktop() != nullptr;
}

bool ShellRunHost::PromptRequested() const {
    return app_.promptRequested;
}

void ShellRunHost::ShowAlert(std::string_view text, AlertFlags flags) {
    vx::ShowAlert(kWholeText, {text}, flags);
}

void ShellRunHost::ShowAlertSized(std::string_view text, int width, int height, AlertFlags flags) {
    const FormatArg args[] = {text};
    vx::ShowAlertSized(Rect(0, 0, width, height), kWholeText, args, flags);
}

int ShellRunHost::DocumentWindowCount() const {
    return app_.documentWindowCount;
}

void ShellRunHost::ClearDesktop() {
    app_.ClearDesktop();
}

void ShellRunHost::ShowWaitBox(std::string_view message) {
    HideWaitBox();
    Desktop* desktop = app_.desktop();
    if (!desktop) return;
    const BoxSize size = WaitBoxSize(message);
    auto* box = new Dialog(Rect(0, 0, size.width, size.height), CatalogueText(Msg::Information));
    box->options |= ofCentered;
    box->insert(
        new StaticText(Rect(1, 2, int(message.size()) + 4, 3), kCenterMark + std::string(message)));
    desktop->insert(box);
    waitBox_ = box;
}

void ShellRunHost::HideWaitBox() {
    if (!waitBox_) return;
    if (Desktop* desktop = app_.desktop()) desktop->destroy(waitBox_);
    // Cleared even when the desktop no longer exists, since the box belonged to it and the pointer
    // would dangle.
    waitBox_ = nullptr;
}

void ShellRunHost::OpenFileForEditing(std::string_view spec, bool viewOnly, bool modal) {
    EditorOpening how;
    how.viewOnly = viewOnly;
    how.modal = modal;
    vx::OpenFileForEditing(spec, how);
}

void ShellRunHost::OpenHelpWindow(std::string_view file, uint16_t context) {
    OpenHelpFile(std::string(file), context);
}

void ShellRunHost::PutEvent(const Event& event) {
    app_.putEvent(event);
}

PendingEventQueue& ShellRunHost::EventQueue() {
    return app_.pendingEvents();
}

Menu* ShellRunHost::CurrentMenuBar() {
    // The cast gives null both for a missing menu bar and for a view of another type, and callers
    // must expect a null menu.
    const auto* bar = dynamic_cast<const MenuView*>(app_.menuBar());
    return bar ? bar->menu() : nullptr;
}

int ShellRunHost::RunChild(const ChildCommand& command, bool keepScreen,
                           const RunFilePlace& swapBase) {
    if (runChild_) return runChild_(command);
    return vx::RunChild(command, keepScreen, swapBase, swapSpace_, *handOver_, &lastEnd_);
}

std::optional<VerbResult> ShellRunHost::RunTopicDialog(InteractiveVerb verb, std::string_view line,
                                                       const ArgumentList& arguments) {
    return RunVerbDialog(verb, line, true, arguments.Words());
}

bool ShellRunHost::CheckPassword() {
    return vx::CheckPassword(*this, PasswordStoreOfSettings());
}

uint16_t ShellRunHost::LastHelpContext() const {
    return app_.settings().config.lastHelpContext;
}

// --- SlotStoreHost, ParameterDialogHost ---

void ShellRunHost::RequestMenuReload() {
    // Only raises a flag; nothing is reloaded during this call, so the menus in use by the running
    // command stay as they are.
    app_.menuFileEdited = true;
}

void ShellRunHost::RedrawScreenPicture() {
    app_.screenPicture().Redraw();
}

std::optional<std::array<ParamEntry, kSlotCount>> ShellRunHost::RunParameterDialog(
    const ParameterDialogSpec& spec) {
    Desktop* desktop = app_.desktop();
    if (!desktop) return std::nullopt;
    auto dialog = std::make_unique<Dialog>(Rect(0, 0, 60, 16), spec.title);
    dialog->options |= ofCentered;
    dialog->helpCtx = spec.helpContext;
    dialog->insert(new StaticText(Rect(2, 1, 59, 3), spec.header));
    DialogRecord record;
    for (int i = 1; i <= kSlotCount; ++i) {
        const ParamEntry& entry = spec.entries[std::size_t(i - 1)];
        dialog->insert(new InputLine(Rect(2, i + 2, 27, i + 3), int(kShortStringMax)));
        // A value may be a path: the line scrolls and never cuts it.
        auto* value = new InputLine(Rect(32, i + 2, 58, i + 3), int(kSlotValueMax));
        dialog->insert(value);
        dialog->insert(
            new Label(Rect(27, i + 2, 32, i + 3), spec.valueLabels[std::size_t(i - 1)], value));
        record.push_back(entry.label);
        record.push_back(entry.value);
    }
    dialog->insert(new Button(Rect(15, 13, 25, 15), CatalogueText(Msg::Ok), cmOK, bfDefault));
    dialog->insert(new Button(Rect(35, 13, 45, 15), CatalogueText(Msg::Cancel), cmCancel));
    // From Annule, inserted last, Tab's way wraps to the label of parameter 1.
    dialog->selectNext(true);
    dialog->setData(record);
    if (desktop->execView(dialog.get()) == cmCancel) return std::nullopt;
    const DialogRecord lines = dialog->getData();
    std::array<ParamEntry, kSlotCount> entries;
    for (std::size_t i = 0; i < entries.size() && 2 * i + 1 < lines.size(); ++i) {
        if (const auto* label = std::get_if<std::string>(&lines[2 * i])) entries[i].label = *label;
        if (const auto* value = std::get_if<std::string>(&lines[2 * i + 1]))
            entries[i].value = *value;
    }
    return entries;
}

// --- PasswordDialogs ---

std::optional<std::string> ShellRunHost::AskMasked(std::string_view title, std::string_view label,
                                                   std::string_view initial,
                                                   std::size_t maxLength) {
    // The line is edited in this copy, so a cancel discards the typing. Confirming an empty line
    // returns an empty string, which is different from no value.
    std::string value(initial);
    if (AskLine(title, label, value, int(maxLength), true) == cmCancel) return std::nullopt;
    return value;
}

uint16_t ShellRunHost::Alert(std::string_view text, AlertFlags flags) {
    // Unlike ShowAlert above, this returns the command that closed the box, so a password dialog
    // can act on the choice.
    return vx::ShowAlert(kWholeText, {text}, flags);
}

}  // namespace vx
