// The list, name line and details pane of the file dialog.
#include <algorithm>

#include "catalogue/message_catalogue.h"
#include "catalogue/string_format.h"
#include "dialogs/file_pick_dialog.h"
#include "platform/cp437.h"
#include "platform/file_attributes.h"
#include "toolkit/group.h"

namespace vx {
namespace {

constexpr uint16_t kDriveWord = 298;      // "Lecteur"
constexpr uint16_t kDirectoryWord = 299;  // "Répertoire"
// The months follow one another from here, so December is 251.
constexpr uint16_t kFirstMonth = 240;     // "Janvier"
constexpr uint8_t kPaneCutMark = 0xAF;    // »

}  // namespace

// --- FileEntryList ---

FileEntryList::FileEntryList(const Rect& bounds, ScrollBar* scrollBar)
    : IncrementalListBox(bounds, 2, scrollBar) {}

// The entries are replaced before the range is set and the focus moved, as both lead back to them.
// The focus broadcast then updates the name line and the pane; an empty list sends none, so those
// keep what they last showed.
void FileEntryList::newList(std::vector<FileEntry> entries) {
    entries_ = std::move(entries);
    topItem = 0;
    focused = 0;
    setRange(int(entries_.size()));
    if (range > 0) focusItem(0);
}

// The pointer leads into the list's own storage and holds only until the next newList. An empty
// list gives null.
const FileEntry* FileEntryList::focusedEntry() const {
    return focused >= 0 && focused < int(entries_.size()) ? &entries_[size_t(focused)] : nullptr;
}

std::string FileEntryList::getText(int item, int maxLen) const {
    if (item < 0 || item >= int(entries_.size())) return {};
    // The text is first shortened with its mark, then cut plainly to the column; a negative width
    // counts as 0.
    return FileEntryText(entries_[size_t(item)]).substr(0, size_t(std::max(maxLen, 0)));
}

std::string FileEntryList::searchTarget(int item) const {
    if (item < 0 || item >= int(entries_.size())) return {};
    const FileEntry& entry = entries_[size_t(item)];
    // The full name, not the shortened one of the display, so that a search can go on past the
    // 11th character.
    return entry.isDirectory() ? entry.name + '/' : entry.name;
}

// The base class moves the focus first, so that the entry sent is the new one. Receivers get a
// pointer into the list and have to copy whatever they keep.
void FileEntryList::focusItem(int item) {
    IncrementalListBox::focusItem(item);
    if (const FileEntry* entry = focusedEntry(); entry && owner())
        broadcast(owner(), cmEntryFocused, const_cast<FileEntry*>(entry));
}

void FileEntryList::setState(uint16_t mask, bool enable) {
    IncrementalListBox::setState(mask, enable);
    // Entering the list shows its focused entry in the name line at once.
    if ((mask & sfSelected) && enable) focusItem(focused);
}

// Finds where the text would stand in the sorted list; the caller still has to check that the item
// there matches. With a.txt, b.txt, DOC and SRC, "s" gives 2, the end of the files, while Shift
// and "S" search among the directories and give 3.
int FileEntryList::searchIndex(const std::string& text, bool shift) const {
    FileEntry key;
    // Upper case makes the key sort ahead of other spellings of the same name. A key "readme"
    // would come after the entry "Readme" and miss it, while "README" lands on it.
    key.name = Cp437UpperCase(text);
    if (shift || (!text.empty() && text[0] == '.')) key.attributes = fa::kDirectory;
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const FileEntry& a, const FileEntry& b) { return CompareFileEntries(a, b) < 0; });
    return int(at - entries_.begin());
}

// --- FileNameLine ---

FileNameLine::FileNameLine(const Rect& bounds, int maxLen, const std::string& wildcard)
    : InputLine(bounds, maxLen), wildcard_(wildcard) {
    eventMask |= evBroadcast;
}

void FileNameLine::handleEvent(Event& event) {
    InputLine::handleEvent(event);
    // While the line is selected the broadcast is ignored, so that a move in the list does not
    // overwrite what the user is typing.
    if (event.what == evBroadcast && event.message.command == cmEntryFocused &&
        !getState(sfSelected) && event.message.infoPtr) {
        const auto* entry = static_cast<const FileEntry*>(event.message.infoPtr);
        data = entry->isDirectory() ? entry->name + '/' + wildcard_ : entry->name;
        // The text is replaced directly, so the old positions could lie beyond the end of a
        // shorter one.
        curPos = firstPos = selStart = selEnd = 0;
        drawView();
    }
}

// --- FileDetailsPane ---

std::string FileDetailsRow(const FileEntry& entry) {
    const DosDateTime when = DosDateTime::FromPacked(entry.packedTime);
    // A packed date has four bits for the month and so can hold 0 or 13 to 15; unclamped, these
    // would fetch a catalogue text that is no month.
    const int month = std::clamp(when.month, 1, 12);
    const std::string monthName = CatalogueText(uint16_t(kFirstMonth + month - 1)).substr(0, 3);
    // Hour 0 shows as 12a, 12 as 12p and 13 as 1p.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    const char half = when.hour >= 12 ? 'p' : 'a';
    // The size as text, so that files past 2 GB show their real size. The
    // kind word is whole: "Répertoire" has 10 characters.
    const std::string second = entry.isDirectory()
                                   ? CatalogueText(entry.isDrive() ? kDriveWord : kDirectoryWord)
                                   : std::to_string(entry.size);
    return FormatString(" %-12s %-9s %3s %2d, %4d  %2d:%02d%cm",
                        {entry.name, second, monthName, int32_t(when.day), int32_t(when.year),
                         int32_t(hour12), int32_t(when.minute), half});
}

FileDetailsPane::FileDetailsPane(const Rect& bounds, const std::string& directory,
                                 const std::string& wildcard)
    : View(bounds), directory_(directory), wildcard_(wildcard) {
    eventMask |= evBroadcast;
}

const Palette& FileDetailsPane::getPalette() const {
    static const Palette palette{30};
    return palette;
}

void FileDetailsPane::draw() {
    const uint8_t color = mapColor(1);
    auto row = [&](int y, const std::string& text) {
        DrawBuffer line(size.x);
        // Blanks go in first, so that a short text wipes what a longer one left in the row.
        line.moveChar(0, ' ', color, size.x);
        line.moveStr(0, text, color);
        if (int(text.size()) > size.x && size.x > 0) line.putChar(size.x - 1, kPaneCutMark);
        writeLine(0, y, size.x, 1, line);
    };
    row(0, " " + directory_ + wildcard_);
    // The second row stays blank until a first entry has been focused.
    if (size.y > 1) row(1, entry_ ? FileDetailsRow(*entry_) : std::string());
    for (int y = 2; y < size.y; ++y) row(y, {});
}

void FileDetailsPane::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmEntryFocused &&
        event.message.infoPtr) {
        // A copy, because the list's entries are replaced at the next reading while the pane may
        // still be redrawn. Unlike the name line, the pane follows each focus message it gets.
        entry_ = *static_cast<const FileEntry*>(event.message.infoPtr);
        drawView();
    }
}

}  // namespace vx
