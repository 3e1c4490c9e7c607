#include "dialogs/dir_pick_dialog.h"

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/file_error_text.h"
#include "common/shared_config.h"
#include "dialogs/message_box.h"
#include "dialogs/shared_edit_report.h"
#include "platform/dos_path.h"
#include "platform/file_attributes.h"
#include "platform/host_system.h"
#include "platform/keys.h"
#include "toolkit/button.h"
#include "toolkit/history_button.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/list_viewer.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

// Typed paths are never cut: the line scrolls.
constexpr int kNameLineLimit = 4096;

std::string DrivesWord() {
    return CatalogueText(Msg::Drives);
}

std::string CurrentShownDirectory() {
    const HostPath host = CurrentHostDirectory();
    return host.empty() ? std::string("/") : DirectoryShownForm(host.value);
}

// The drive-list word passes unchanged, since BuildDirTree recognises it by exact comparison.
std::string TrimmedDirectory(std::string_view directory) {
    return directory == DrivesWord() ? std::string(directory) : WithoutTrailingSeparator(directory);
}

}  // namespace

// The tree: the entry of the current directory is drawn selected; Return
// or a double click changes to the focused entry.
class DirTreeList : public ListViewer {
  public:
    DirTreeList(const Rect& bounds, ScrollBar* bar) : ListViewer(bounds, 1, bar) {}

    // The range must follow the new entry count before the focus is set, as tree_.current may lie
    // beyond the old range.
    void setTree(DirTree tree) {
        tree_ = std::move(tree);
        setRange(int(tree_.entries.size()));
        focusItem(tree_.current);
        drawView();
    }
    const DirTree& tree() const { return tree_; }
    // Null when the focus is outside the entries. The pointer goes stale at the next setTree.
    const DirTreeEntry* focusedEntry() const {
        return focused >= 0 && focused < int(tree_.entries.size())
                   ? &tree_.entries[std::size_t(focused)]
                   : nullptr;
    }

    std::string getText(int item, int maxLen) const override {
        if (item < 0 || item >= int(tree_.entries.size())) return {};
        return tree_.entries[std::size_t(item)].text.substr(0, std::size_t(std::max(maxLen, 0)));
    }
    bool isSelected(int item) const override { return item == tree_.current; }
    // Return on the tree changes directory: ChRep is the default meanwhile.
    void setState(uint16_t mask, bool enable) override {
        ListViewer::setState(mask, enable);
        if ((mask & sfFocused) && changeButton) changeButton->makeDefault(enable);
    }
    void handleEvent(Event& event) override {
        const bool changes = (event.what == evMouseDown && event.mouse.doubleClick) ||
                             (event.what == evKeyDown && event.keyDown.keyCode == kb::Enter);
        ListViewer::handleEvent(event);
        if (!changes) return;
        putEvent(Event::command(evCommand, cmDirChange));
        clearEvent(event);
    }

    Button* changeButton = nullptr;

  private:
    DirTree tree_;
};

DirPickDialog::DirPickDialog(DirPickOptions options)
    : Dialog(Rect(16, 2, 64, 20), options.title), options_(std::move(options)) {
    const bool dataMode = options_.mode == DirPickMode::DataDirectory;
    if (title.empty()) title = CatalogueText(dataMode ? 308 : 309);
    this->options |= ofCentered;

    nameLine_ = new InputLine(Rect(3, 3, 30, 4), kNameLineLimit);
    insert(nameLine_);
    insert(new Label(Rect(2, 2, 25, 3), CatalogueText(Msg::DirectoryNameLabel), nameLine_));
    insert(new HistoryButton(Rect(30, 3, 33, 4), nameLine_, options_.history));
    auto* bar = new ScrollBar(Rect(32, 6, 33, 16));
    insert(bar);
    treeList_ = new DirTreeList(Rect(3, 6, 32, 16), bar);
    insert(treeList_);
    insert(new Label(Rect(2, 5, 25, 6), CatalogueText(Msg::DirectoryTree), treeList_));
    int y = 6;
    const auto addButton = [&](int message, uint16_t command, uint8_t flags) {
        auto* button = new Button(Rect(35, y, 45, y + 2), CatalogueText(message), command, flags);
        insert(button);
        y += 2;
        return button;
    };
    addButton(107, cmOK, bfDefault);
    treeList_->changeButton = addButton(312, cmDirChange, bfNormal);
    addButton(313, cmDirRevert, bfNormal);
    if (options_.options & kDirClearButton) addButton(314, cmDirClear, bfNormal);
    addButton(108, cmCancel, bfNormal);

    std::string start;
    if (dataMode) {
        const SharedConfigLoad load = LoadSharedConfig(options_.configFile);
        const std::string stored = load.opened ? load.record.DataDirectory() : std::string();
        // A stored directory that is not there on this host (the default
        // C:\VELKOR6 without a C: drive) starts from the current one.
        if (!stored.empty() && stored[0] != ' ' && IsExistingDirectory(stored))
            start = DirectoryShownForm(stored);
    } else if (!options_.initialDirectory.empty() &&
               IsExistingDirectory(options_.initialDirectory)) {
        start = options_.initialDirectory;
    }
    if (start.empty()) start = CurrentShownDirectory();
    startDir_ = TrimmedDirectory(start);
    changeTo(startDir_);
    // From Annule, inserted last, Tab's way wraps to the name line.
    selectNext(true);
}

const DirTree& DirPickDialog::tree() const {
    return treeList_->tree();
}

// Taken by value on purpose: callers pass a string owned by the current tree, which setTree
// replaces. Text typed in the name line is overwritten, and the process's own current directory is
// not touched.
void DirPickDialog::changeTo(std::string directory) {
    directory = TrimmedDirectory(directory);
    treeList_->setTree(BuildDirTree(directory, DrivesWord(), CurrentShownDirectory()));
    nameLine_->setText(directory);
    nameLine_->drawView();
}

void DirPickDialog::handleEvent(Event& event) {
    // The base class goes first; only a command it leaves in the event is looked at below.
    Dialog::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmDirRevert:
            changeTo(startDir_);
            break;
        case cmDirClear:
            // Only the name line is emptied; the tree stays where it was.
            nameLine_->setText("");
            nameLine_->drawView();
            break;
        case cmDirChange: {
            const DirTreeEntry* entry = treeList_->focusedEntry();
            if (!entry) return;
            // The drive-list word names no directory, so it is exempt from the existence test.
            if (entry->directory != DrivesWord() && !IsExistingDirectory(entry->directory))
                return;  // a drive or directory that has gone: nothing happens
            changeTo(entry->directory);
            break;
        }
        default:
            return;
    }
    // Reached only by a command carried out above: the focus returns to the tree and the event is
    // used up.
    treeList_->select();
    clearEvent(event);
}

bool DirPickDialog::valid(uint16_t command) {
    if (command == cmOK && nameLine_->data == DrivesWord()) {
        // The drive-list entry names no directory.
        ShowAlert(HostTextString(HostText::DirDrivesWordChosen), {DrivesWord()}, afWarning | afOK);
        return false;
    }
    if (command == cmOK && options_.mode == DirPickMode::DataDirectory) return storeDataDirectory();
    return Dialog::valid(command);
}

// False keeps the dialog open: the directory does not fit the field.
bool DirPickDialog::storeDataDirectory() {
    const std::string typed = nameLine_->data;
    std::string stored;
    // An empty line skips the path work and stores an empty directory.
    if (!typed.empty()) {
        const std::string full = WithoutTrailingSeparator(ExpandFullPath(typed));
        const ResolvedPath resolved = ResolvePath(full);
        // The host form is stored when the path resolves to one, otherwise the expanded path as it
        // is.
        stored = resolved.host.empty() ? full : resolved.host.value;
    }
    // Measured after expansion, so a short relative name can still be refused when its full path
    // is too long.
    if (stored.size() > kDataDirectoryMax) {
        ShowAlert(HostTextString(HostText::DataDirectoryTooLong), {stored, int(kDataDirectoryMax)},
                  afError | afOK);
        return false;
    }
    const SharedEdit edit = EditSharedConfig(options_.configFile, [&stored](SharedConfig& record) {
        return record.SetDataDirectory(stored) == FieldStoreResult::Stored;
    });
    // The outcome of the edit is reported, but the dialog closes either way; only the length keeps
    // it open.
    ReportSharedEdit(edit);
    return true;
}

void DirPickDialog::setData(const DialogRecord&) {}

// The text is returned as it stands in the line, neither expanded nor checked.
DialogRecord DirPickDialog::getData() const {
    return {nameLine_->data};
}

}  // namespace vx
