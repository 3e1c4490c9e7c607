// The help viewer's view of the application: other files it opens, the
// status-line notice, macro expansion, the last help context of the
// shell's configuration, the run of command topics, the editor's clipboard
// and the printer.
#pragma once

#include "help/help_viewer_host.h"

namespace vx {

class ShellApp;

class ShellHelpHost : public HelpViewerHost {
  public:
    explicit ShellHelpHost(ShellApp& app);
    ~ShellHelpHost() override;
    ShellHelpHost(const ShellHelpHost&) = delete;
    ShellHelpHost& operator=(const ShellHelpHost&) = delete;

    void OpenFileForEditing(const std::string& file) override;
    void ShowFileNotice() override;
    std::string ExpandFileMacros(std::string_view pattern) override;
    std::string SearchOnPath(std::string_view file) override;
    uint16_t LastHelpContext() const override;
    void SetLastHelpContext(uint16_t context) override;
    bool RunTopicCommands(const std::vector<TopicLine>& lines) override;
    void PutOnClipboard(std::string_view text) override;
    PrintService* Printer() override;

  private:
    ShellApp& app_;
};

}  // namespace vx
