/*
 * Opens help files in windows and carries out the file links of help topics. ParseFileLink splits
 * a link's text into file, context and window arrangement; OpenFileLink then selects a window
 * already showing the file, opens a help window, or hands the file to the host for editing.
 * OpenHelpWindow may ask the user for a file and shows what went wrong, while RunHelpWindowModal
 * takes the path as given and answers false. Both load through OpenHelpDocument, which passes on
 * just those documents that opened, are help files and have no stream error.
 */
#include "help/help_opener.h"

#include <memory>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/shell_commands.h"
#include "common/string_utils.h"
#include "dialogs/file_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "help/help_file_layout.h"
#include "help/help_viewer_host.h"
#include "help/hypertext_view.h"
#include "help/hypertext_window.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/file_attributes.h"
#include "platform/host_system.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"

namespace vx {
namespace {

constexpr char kHelpMask[] = "*.HLP";
constexpr uint8_t kHelpFileHistory = 100;

// Upper-cases `text` but not `part`, so `part` must be given in capitals.
bool Contains(std::string_view text, std::string_view part) {
    return Cp437UpperCase(text).find(part) != std::string::npos;
}

// Gives 0 for anything that is not a plain number in range: "1999" gives 1999, while "", "12a" and
// "70000" give 0.
uint16_t ContextNumber(std::string_view text) {
    const std::string digits = Trim(text);
    // Five digits reach 99999 at most, so the sum below cannot overflow 32 bits.
    if (digits.empty() || digits.size() > 5) return 0;
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + uint32_t(c - '0');
    }
    return value > UINT16_MAX ? 0 : uint16_t(value);
}

// The file the user means: nullopt when the dialog was cancelled or the
// user did not want another file.
std::optional<PickedFile> ChooseHelpFile(const std::string& pattern) {
    const std::string candidate = pattern.empty() ? kHelpMask : HelpHost().SearchOnPath(pattern);
    // A concrete file name is taken without a dialog. An empty pattern has become the mask by now,
    // and so goes on to the dialog, as a directory does.
    if (!candidate.empty() && !Contains(candidate, kHelpMask) && !IsExistingDirectory(candidate)) {
        const std::string full = ExpandFullPath(candidate);
        return PickedFile{full, ResolvePath(full).host};
    }
    // A directory, or a directory and a wildcard: the dialog takes the bare
    // wildcard and starts in the directory through its record.
    std::string wildcard = kHelpMask;
    std::string directory = pattern;
    if (!IsExistingDirectory(pattern)) {
        const PathParts parts = SplitPath(pattern);
        directory = WithoutTrailingSeparator(parts.directory);
        // "C:/DOC/A*.HLP" starts the dialog in C:/DOC with A*.HLP; a plain name that was not found
        // keeps *.HLP.
        if (HasWildcards(parts.name + parts.extension)) wildcard = parts.name + parts.extension;
    }
    DialogRecord record;
    if (!directory.empty() && IsExistingDirectory(directory)) {
        record.push_back(WithTrailingSeparator(directory) + wildcard);
    } else if (candidate.empty() && pattern.find('*') == std::string::npos) {
        // Asked when the search found nothing, no directory can be shown and the pattern has no
        // '*'. A missing file in an existing directory goes straight to the dialog there.
        if (ShowAlert(CatalogueText(Msg::HelpFileMissing), {pattern}, afWarning | afYes | afNo) !=
            cmYes)
            return std::nullopt;
    }
    auto* dialog = new FilePickDialog(wildcard, CatalogueText(Msg::ChooseHelpFile),
                                      CatalogueText(Msg::NameLabel), pfOK, kHelpFileHistory);
    // The record goes in with the starting directory, if any, and comes back with the choice that
    // PickedFileOf reads.
    const uint16_t result = RunDataDialog(dialog, &record);
    if (result != cmOK && result != cmPickFile) return std::nullopt;
    std::optional<PickedFile> picked = PickedFileOf(record);
    if (picked) picked->name = ExpandFullPath(picked->name);
    return picked;
}

// The document of a help file, or nullopt with the message shown when
// `report`.
std::optional<HelpDocument> OpenHelpDocument(const std::string& fullPath, const HostPath& host,
                                             bool report) {
    std::string error;
    std::optional<HelpDocument> document = HelpDocument::OpenFile(host, &error);
    if (!document) {
        if (report)
            ShowAlert(HostTextString(HostText::HelpFileCannotOpen), {fullPath, error},
                      afError | afOK);
        return std::nullopt;
    }
    // Opening succeeds whatever the file contains, so the signature has to be tested here, before
    // the stream state, to give a foreign file its own message.
    if (!document->IsHelpFile()) {
        if (report) ShowAlert(CatalogueText(Msg::HelpFileInvalid), {fullPath}, afError | afOK);
        return std::nullopt;
    }
    if (document->StreamError()) {
        if (report)
            ShowAlert(CatalogueText(Msg::HelpWindowOutOfMemory), {fullPath}, afError | afOK);
        return std::nullopt;
    }
    return document;
}

// Asks the desktop's views by broadcast, with the address of `host` as the data: a receiver must
// read it as a HostPath and not change it. An empty path matches nothing.
View* FindWindowShowing(const HostPath& host) {
    Program* app = TheApplication();
    if (!app || !app->desktop() || host.empty()) return nullptr;
    View* answer = broadcast(app->desktop(), cmFindWindowByName, const_cast<HostPath*>(&host));
    // The view that answered, or the window holding it.
    while (answer && answer->owner() && answer->owner() != app->desktop()) answer = answer->owner();
    return answer;
}

}  // namespace

// "GUIDE.HLP,1200" gives that file and context 1200; "C:/DOC/A.TXT/TILE" gives C:/DOC/A.TXT and
// Tile. Macros are expanded first, so a comma or slash they bring in counts as well.
FileLink ParseFileLink(std::string_view text) {
    FileLink link;
    std::string pattern = HelpHost().ExpandFileMacros(Trim(text));
    // Holds when there is no comma. After a comma, text that is not a valid number gives 0, not
    // this default.
    link.context = kDefaultHelpContext;
    if (const std::size_t comma = pattern.find(','); comma != std::string::npos) {
        link.context = ContextNumber(std::string_view(pattern).substr(comma + 1));
        pattern = Trim(std::string_view(pattern).substr(0, comma));
    }
    link.helpFile = Contains(pattern, ".HLP");
    // A help file's path is not searched for an arrangement word.
    if (!link.helpFile) {
        if (const std::size_t slash = pattern.rfind('/'); slash != std::string::npos) {
            const std::string word =
                Cp437UpperCase(Trim(std::string_view(pattern).substr(slash + 1)));
            // Any other word after the last slash is part of the path and stays there.
            if (word == "TILE" || word == "CASCADE") {
                link.arrangement =
                    word == "TILE" ? FileLink::Arrangement::Tile : FileLink::Arrangement::Cascade;
                pattern = Trim(std::string_view(pattern).substr(0, slash));
            }
        }
    }
    link.file = std::move(pattern);
    return link;
}

namespace {

void OpenLinkedFile(const FileLink& link, HypertextView& from) {
    const std::string found = HelpHost().SearchOnPath(link.file);
    // A file that was not found gets an empty path, which FindWindowShowing answers with null.
    const HostPath host = found.empty() ? HostPath() : ResolvePath(ExpandFullPath(found)).host;
    if (link.helpFile) {
        // The window found may be of another type, such as an editor on the same file; the cast
        // then gives null and a help window is opened.
        if (auto* window = dynamic_cast<HypertextWindow*>(FindWindowShowing(host))) {
            window->viewer->GoToContext(link.context);
            window->select();
            return;
        }
        // OpenHelpWindow returns nothing and may end without a window, so the count tells whether
        // the notice is due.
        const int before = HelpWindowCount();
        // The link's own text is passed when the search failed, so that ChooseHelpFile can tell
        // the user and offer the dialog.
        OpenHelpWindow(found.empty() ? link.file : found, link.context);
        if (HelpWindowCount() > before) HelpHost().ShowFileNotice();
        return;
    }
    if (View* window = FindWindowShowing(host)) {
        window->select();
    } else {
        HelpHost().OpenFileForEditing(link.file);
    }
    // Sent last, once the file's window is selected or the file has been handed to the host.
    if (link.arrangement == FileLink::Arrangement::Tile)
        from.putEvent(Event::command(evCommand, cmTile));
    else if (link.arrangement == FileLink::Arrangement::Cascade)
        from.putEvent(Event::command(evCommand, cmCascade));
}

}  // namespace

void OpenFileLink(const FileLink& link, HypertextView& from) {
    if (link.file.empty()) return;
    OpenLinkedFile(link, from);
    // The window opened is in the desktop: a modal help in front of it ends
    // its run, so that the window shows and gets the keys.
    Program* app = TheApplication();
    Group* window = from.owner();
    // A help window that is not modal needs no closing, and the application itself must not be
    // ended here.
    if (!app || !window || window == app || !window->getState(sfModal)) return;
    window->endModal(cmCancel);
    // The help may have run from an open menu: an event for the main loop
    // closes it (a harmless broadcast).
    if (!app->mainLoopEventWaiting())
        app->postToMainLoop(Event::command(evBroadcast, cmCommandSetChanged));
}

void OpenHelpWindow(std::string_view pattern, uint16_t context) {
    Program* app = TheApplication();
    if (!app || !app->desktop()) return;
    const std::optional<PickedFile> picked = ChooseHelpFile(HelpHost().ExpandFileMacros(pattern));
    if (!picked) return;
    std::optional<HelpDocument> document = OpenHelpDocument(picked->name, picked->host, true);
    if (!document) return;
    Desktop* desktop = app->desktop();
    // The document is moved into the window and must not be used afterwards; the name and path in
    // `picked` remain valid.
    auto* window = new HypertextWindow(std::move(*document), picked->name, context,
                                       HelpWindowOptions(picked->name, desktop->getExtent()));
    if (View* made = app->validView(window)) desktop->insert(made);
}

// Neither searches nor asks: the file must exist at the given path. True means the help was run,
// whatever command ended it.
bool RunHelpWindowModal(std::string_view file, uint16_t context) {
    Program* app = TheApplication();
    if (!app) return false;
    const std::string full = ExpandFullPath(file);
    const ResolvedPath host = ResolvePath(full);
    if (!host.Found()) return false;
    std::optional<HelpDocument> document = OpenHelpDocument(full, host.host, false);
    if (!document) return false;
    HypertextWindow::Options options = HelpWindowOptions(full, app->getExtent());
    options.bounds = app->getExtent();  // the whole screen, whatever the bookmark says
    // Owned here, not by the desktop: execView returns when the modal run ends, and the window is
    // destroyed on leaving the function.
    auto window = std::make_unique<HypertextWindow>(std::move(*document), full, context, options);
    app->execView(window.get());
    return true;
}

}  // namespace vx
