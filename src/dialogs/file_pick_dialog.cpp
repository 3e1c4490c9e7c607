#include "dialogs/file_pick_dialog.h"

#include "catalogue/message_catalogue.h"
#include "dialogs/file_checks.h"
#include "dialogs/message_box.h"
#include "platform/dos_path.h"
#include "platform/file_attributes.h"
#include "platform/host_system.h"
#include "platform/keys.h"
#include "platform/path_resolver.h"
#include "toolkit/button.h"
#include "toolkit/history_button.h"
#include "toolkit/label.h"
#include "toolkit/program.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

// Paths are not cut to the 79 characters of DOS: the line scrolls up to
// the longest host path (PATH_MAX less its terminating byte).
constexpr int kNameMax = 4095;
constexpr uint16_t kTooManyFiles = 297;
constexpr uint16_t kFilesLabel = 300;
constexpr uint16_t kBadDirectory = 305;
constexpr uint16_t kBadName = 306;
constexpr uint16_t kNoSuchFile = 283;

struct PickButton {
    uint16_t option;
    uint16_t captionKey;
    uint16_t command;
};
// In the order they are stacked; Annule and Aide are added after these.
constexpr PickButton kPickButtons[] = {{pfOpen, 301, cmPickFile},
                                       {pfOK, 107, cmPickFile},
                                       {pfReplace, 302, cmPickReplace},
                                       {pfClear, 303, cmPickClear}};

std::string trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string withoutWildcards(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != '*' && c != '?') out.push_back(c);
    return out;
}

}  // namespace

FilePickDialog::FilePickDialog(std::string_view mask, std::string title, std::string label,
                               uint16_t options, uint8_t historyId)
    : Dialog(Rect(15, 1, 64, 20), std::move(title)), historyId(historyId), wildcard(mask) {
    this->options |= ofCentered;
    nameLine = new FileNameLine(Rect(3, 3, 31, 4), kNameMax, wildcard);
    nameLine->setText(mask);
    if (mask.find("*.") == std::string_view::npos) nameLine->options &= uint16_t(~ofSelectable);
    insert(nameLine);

    const int shift = mask == "*.*" && !(options & pfNameLine) ? 4 : 0;
    if (shift == 0) {
        insert(new Label(Rect(2, 2, CStrLen(label) + 3, 3), label, nameLine));
        insert(new HistoryButton(Rect(31, 3, 34, 4), nameLine, historyId));
    }
    auto* bar = new ScrollBar(Rect(3, 14, 34, 15));
    insert(bar);
    fileList = new FileEntryList(Rect(3, 6 - shift, 34, 14), bar);
    insert(fileList);
    insert(new Label(Rect(2, 5 - shift, 15, 6 - shift), CatalogueText(kFilesLabel), fileList));

    int y = 3;
    bool first = true;
    auto addButton = [&](uint16_t captionKey, uint16_t command) {
        insert(new Button(Rect(35, y, 46, y + 2), CatalogueText(captionKey), command,
                          first ? bfDefault : bfNormal));
        first = false;
        y += 3;
    };
    for (const PickButton& b : kPickButtons)
        if (options & b.option) addButton(b.captionKey, b.command);
    addButton(108, cmCancel);
    if (options & pfHelp) addButton(304, cmHelp);

    insert(new FileDetailsPane(Rect(1, 16, 48, 18), directory, wildcard));

    // From the last button Tab's way wraps to the name line, or to the list
    // when the line takes no focus. Before the listing: a name line that is
    // not selected would show the first entry in place of the mask.
    selectNext(true);
    directory = CurrentDirectoryWithEnd();
    if (!(options & pfNoLoad)) readDirectory();
    // Not yet inserted: the application's queue, so that the run starts by
    // accepting the mask (which moves to the list).
    if (shift != 0 && TheApplication()) TheApplication()->putEvent(Event::key(kb::Enter));
}

void FilePickDialog::readDirectory() {
    FileEntryListing listing = ReadFileEntries(directory, wildcard);
    // The entries up to the cap are still shown after the warning.
    if (listing.tooMany) ShowAlert(CatalogueText(kTooManyFiles), afWarning | afOK);
    fileList->newList(std::move(listing.entries));
    drawView();
}

// Fills the gaps in a typed name from the wildcard. With directory "C:/DOC/" and wildcard "*.TXT",
// "LETTER" gives "C:/DOC/LETTER.TXT", unless "LETTER" itself exists. An empty line gives the
// directory itself when that exists.
std::string FilePickDialog::resolveFileName() const {
    std::string text = trimBlanks(nameLine->data);
    if (IsRelativePath(text)) text = directory + text;
    const std::string full = ExpandPath(text, directory);
    // A name that exists as typed is taken as it is: hosts have names
    // without extension, and dot files.
    if (FileInfoOf(full) || IsExistingDirectory(full)) return full;
    PathParts parts = SplitPath(full);
    if (!parts.name.empty() && !parts.extension.empty()) return full;
    const PathParts mask = SplitPath(wildcard);
    if (parts.name.empty() && parts.extension.empty()) {
        parts.name = mask.name;
        parts.extension = mask.extension;
    } else if (parts.name.empty()) {
        parts.name = mask.name;
    } else if (HasWildcards(parts.name)) {
        // "A*" keeps its own wildcard and takes the mask's extension whole, giving "A*.TXT".
        parts.extension = mask.extension;
    } else {
        // A plain name must not gain a wildcard from the mask, or valid would take it for a new
        // search: "*.*" adds nothing to "LETTER".
        parts.extension = withoutWildcards(mask.extension);
        // A bare "." would name another file than the one typed on a host.
        if (parts.extension == ".") parts.extension.clear();
    }
    return JoinPathParts(parts);
}

bool FilePickDialog::changeTo(const std::string& dir, const std::string& mask, uint16_t command) {
    if (!PathExists(dir)) {
        ShowAlert(CatalogueText(kBadDirectory), {dir}, afError | afOK);
        nameLine->select();
        return false;
    }
    const std::string target = WithTrailingSeparator(ExpandPath(dir, directory));
    if (RefuseOutsideData(target, ResolvePath(target).host)) {
        nameLine->select();
        return false;
    }
    directory = target;
    wildcard = mask;
    if (command != cmPickInit) fileList->select();
    readDirectory();
    return false;
}

bool FilePickDialog::valid(uint16_t command) {
    switch (command) {
        case cmValid:
        case cmReleasedFocus:
        case cmClose:
        case cmQuit:
            return Dialog::valid(command);
        default:
            break;
    }
    if (!Dialog::valid(command)) return false;
    if (command == cmCancel || command == cmPickClear) return true;
    const std::string name = resolveFileName();

    // A listed name shown with '?' is that file, not a wildcard.
    const FileEntry* entry = fileList->focusedEntry();
    if (entry && !entry->nameLossless && !entry->isDirectory() &&
        trimBlanks(nameLine->data) == entry->name) {
        if (RefuseOutsideData(entry->name, entry->hostPath)) return false;
        chosenHost_ = entry->hostPath;
        return true;
    }
    if (HasWildcards(name)) {
        const PathParts parts = SplitPath(name);
        return changeTo(parts.directory.empty() ? directory : parts.directory,
                        parts.name + parts.extension, command);
    }
    if (IsExistingDirectory(name)) return changeTo(name, wildcard, command);
    if (!CheckFileName(name)) {
        ShowAlert(CatalogueText(kBadName), {name}, afError | afOK);
        return false;
    }
    const ResolvedPath resolved = ResolvePath(name);
    if (RefuseOutsideData(name, resolved.host)) return false;
    chosenHost_ = resolved.host;
    if (historyId == kNewFileHistory) return true;
    if (resolved.Found()) return true;
    ShowAlert(CatalogueText(kNoSuchFile), {name}, afError | afOK);
    return false;
}

bool FilePickDialog::endsModalRun(uint16_t command) const {
    return command == cmPickFile || command == cmPickReplace || command == cmPickClear ||
           Dialog::endsModalRun(command);
}

void FilePickDialog::setData(const DialogRecord& record) {
    if (record.empty()) return;
    const auto* text = std::get_if<std::string>(&record.front());
    if (!text) return;
    nameLine->setText(*text);
    // Called for its effect of moving the list to the wildcard; the result, false for such a text,
    // does not matter here.
    if (HasWildcards(*text)) valid(cmPickInit);
}

DialogRecord FilePickDialog::getData() const {
    const std::string name = resolveFileName();
    // A path stored by valid() goes first, as a name shown with '?' cannot be resolved back to its
    // file. Without one, the name is resolved now.
    const HostPath host = chosenHost_.empty() ? ResolvePath(name).host : chosenHost_;
    return {name, host.value};
}

// A record with the name alone, or whose second field is not text, still works: the host path is
// then resolved from the name.
std::optional<PickedFile> PickedFileOf(const DialogRecord& record) {
    const auto* name = record.empty() ? nullptr : std::get_if<std::string>(&record[0]);
    if (!name) return std::nullopt;
    const auto* host = record.size() < 2 ? nullptr : std::get_if<std::string>(&record[1]);
    return PickedFile{*name, host ? HostPath(*host) : ResolvePath(*name).host};
}

}  // namespace vx
