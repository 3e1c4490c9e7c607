/*
 * Serves the help viewer by forwarding each of its requests to the application, its runner, its
 * settings or a free function of the shell. The object registers itself as the current help host
 * when built and withdraws when destroyed, and the application reference is its only state, so the
 * application must outlive it.
 */
#include "shell/shell_help_host.h"

#include "editor/text_editor.h"
#include "exec/macro_expansion.h"
#include "platform/host_system.h"
#include "shell/command_line.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_run_host.h"
#include "shell/shell_views.h"

namespace vx {

ShellHelpHost::ShellHelpHost(ShellApp& app) : app_(app) {
    SetHelpHost(this);
}

ShellHelpHost::~ShellHelpHost() {
    // Withdraws only while this object is still the registered host; one installed later stays in
    // place.
    if (&HelpHost() == this) SetHelpHost(nullptr);
}

void ShellHelpHost::OpenFileForEditing(const std::string& file) {
    // The vx:: prefix is needed, since the bare name would find this method. The default opening
    // means an editable, non-modal window with no reference expansion.
    vx::OpenFileForEditing(file, EditorOpening{});
}

void ShellHelpHost::ShowFileNotice() {
    app_.ShowFileNotice();
}

std::string ShellHelpHost::ExpandFileMacros(std::string_view pattern) {
    std::string text(pattern);
    // Expansion works in place, hence the copy of the caller's view.
    ExpandMacros(text, false, false, app_.runner().Sources());
    return text;
}

std::string ShellHelpHost::SearchOnPath(std::string_view file) {
    return SearchFileOnPath(file, CurrentDirectory(), GetEnvironment("PATH").value_or(""));
}

uint16_t ShellHelpHost::LastHelpContext() const {
    return app_.settings().config.lastHelpContext;
}

void ShellHelpHost::SetLastHelpContext(uint16_t context) {
    app_.settings().config.lastHelpContext = context;
}

namespace {

// An empty result marks a line that is run as a command instead of opening a dialog.
std::optional<InteractiveVerb> DialogOf(TopicLineKind kind) {
    switch (kind) {
        case TopicLineKind::Dialog:
            return InteractiveVerb::Dialog;
        case TopicLineKind::PickDir:
            return InteractiveVerb::PickDir;
        case TopicLineKind::PickList:
            return InteractiveVerb::PickList;
        case TopicLineKind::FileDialog:
            return InteractiveVerb::FileDialog;
        case TopicLineKind::Command:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Returns false only when the run was cancelled.
bool ShellHelpHost::RunTopicCommands(const std::vector<TopicLine>& lines) {
    std::vector<TopicCommandLine> commands;
    commands.reserve(lines.size());
    for (const TopicLine& line : lines) commands.push_back({DialogOf(line.kind), line.text});
    return !app_.runner().RunTopic(commands).cancelled;
}

void ShellHelpHost::PutOnClipboard(std::string_view text) {
    vx::PutOnClipboard(text);
}

PrintService* ShellHelpHost::Printer() {
    return &app_.printService();
}

}  // namespace vx
