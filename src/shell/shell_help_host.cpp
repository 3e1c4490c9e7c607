#include "shell/shell_help_host.h"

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
    if (&HelpHost() == this) SetHelpHost(nullptr);
}

void ShellHelpHost::OpenFileForEditing(const std::string& file) {
    vx::OpenFileForEditing(file, EditorOpening{});
}

void ShellHelpHost::ShowFileNotice() {
    app_.ShowFileNotice();
}

std::string ShellHelpHost::ExpandFileMacros(std::string_view pattern) {
    std::string text(pattern);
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

}  // namespace vx
