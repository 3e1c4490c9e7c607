/*
 * Keeps one global pointer to the host in use and a fallback whose methods do nothing or hand back
 * their input, so HelpHost() gives a usable object before a host is set and after a reset.
 */
#include "help/help_viewer_host.h"

namespace vx {
namespace {

class PlainHost : public HelpViewerHost {
  public:
    void OpenFileForEditing(const std::string&) override {}
    void ShowFileNotice() override {}
    std::string ExpandFileMacros(std::string_view pattern) override { return std::string(pattern); }
    std::string SearchOnPath(std::string_view file) override { return std::string(file); }
    uint16_t LastHelpContext() const override { return last_; }
    void SetLastHelpContext(uint16_t context) override { last_ = context; }
    // True, since false would mean a cancelled dialog and drop the topic's follow-ups.
    bool RunTopicCommands(const std::vector<TopicLine>&) override { return true; }
    void PutOnClipboard(std::string_view) override {}
    PrintService* Printer() override { return nullptr; }

  private:
    uint16_t last_ = 0;
};

HelpViewerHost* current = nullptr;

}  // namespace

HelpViewerHost& HelpHost() {
    static PlainHost plain;
    return current ? *current : plain;
}

void SetHelpHost(HelpViewerHost* host) {
    current = host;
}

}  // namespace vx
