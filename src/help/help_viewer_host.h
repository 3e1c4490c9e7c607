// What the help viewer needs from the application, which implements it:
// opening other files, the status-line notice, macro expansion, the last
// help context that the shell's configuration keeps, running a command
// topic, the clipboard and the printer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/topic_commands.h"

namespace vx {

struct PrintService;

class HelpViewerHost {
  public:
    virtual ~HelpViewerHost() = default;
    // A file link to a text file: the editor (or a message until it exists).
    virtual void OpenFileForEditing(const std::string& file) = 0;
    // " Appelle un nouveau fichier. <Échappement> pour revenir" for a while.
    virtual void ShowFileNotice() = 0;
    // Macros of a file name or pattern expanded (no password).
    virtual std::string ExpandFileMacros(std::string_view pattern) = 0;
    // `file` looked for as given, then along PATH; a full path or "".
    virtual std::string SearchOnPath(std::string_view file) = 0;
    virtual uint16_t LastHelpContext() const = 0;
    virtual void SetLastHelpContext(uint16_t context) = 0;
    // A command topic's dialogs and commands, run as a menu command's block
    // runs (its failures shown the same way). False when a dialog was
    // cancelled: nothing ran then.
    virtual bool RunTopicCommands(const std::vector<TopicLine>& lines) = 0;
    // `text` (CP437, CR LF lines) becomes the clipboard's selection.
    virtual void PutOnClipboard(std::string_view text) = 0;
    // The printer the print command uses; nullptr when there is none.
    virtual PrintService* Printer() = 0;
};

// The host in use; without one set, a plain host that opens nothing and
// keeps the last context for itself.
HelpViewerHost& HelpHost();
// The application sets itself (nullptr: back to the plain host).
void SetHelpHost(HelpViewerHost* host);

}  // namespace vx
