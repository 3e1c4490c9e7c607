// The dialog through which the shell asks for a file name: a name line
// with history, a sorted two-column list of files, directories and drives
// for a wildcard, and a details pane. Its data record is one string: loaded,
// it fills the name line (a wildcard in it is applied at once); read back,
// it is the chosen file's full path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/file_entry.h"
#include "dialogs/incremental_list_box.h"
#include "toolkit/dialog.h"
#include "toolkit/input_line.h"

namespace vx {

// Options word.
inline constexpr uint16_t pfOK = 0x0001;
inline constexpr uint16_t pfOpen = 0x0002;
inline constexpr uint16_t pfReplace = 0x0004;
inline constexpr uint16_t pfClear = 0x0008;
inline constexpr uint16_t pfHelp = 0x0010;
inline constexpr uint16_t pfNoLoad = 0x0100;  // do not read the directory while building
// With the "*.*" mask, keep the layout of a named mask (name line, label,
// history) and queue no Return that would accept the preset name: for
// choosing a new name.
inline constexpr uint16_t pfNameLine = 0x0200;

inline constexpr uint16_t cmPickFile = 800;
inline constexpr uint16_t cmPickReplace = 801;
inline constexpr uint16_t cmPickClear = 802;
inline constexpr uint16_t cmPickInit = 803;      // the check run when loaded data holds a wildcard
inline constexpr uint16_t cmEntryFocused = 806;  // broadcast; info: the focused FileEntry

// History 101 also means that the chosen file need not exist.
inline constexpr uint8_t kFileHistory = 100;
inline constexpr uint8_t kNewFileHistory = 101;

class FileEntryList : public IncrementalListBox {
  public:
    FileEntryList(const Rect& bounds, ScrollBar* scrollBar);

    void newList(std::vector<FileEntry> entries);
    const std::vector<FileEntry>& entries() const { return entries_; }
    const FileEntry* focusedEntry() const;

    std::string getText(int item, int maxLen) const override;
    // Every change of focus tells the dialog (cmEntryFocused).
    void focusItem(int item) override;
    void setState(uint16_t mask, bool enable) override;

  protected:
    int searchIndex(const std::string& text, bool shift) const override;
    std::string searchTarget(int item) const override;

  private:
    std::vector<FileEntry> entries_;
};

// The name line: while the user is in the list, it shows the focused entry
// (a directory or drive followed by '/' and the wildcard).
class FileNameLine : public InputLine {
  public:
    FileNameLine(const Rect& bounds, int maxLen, const std::string& wildcard);
    void handleEvent(Event& event) override;

  private:
    const std::string& wildcard_;
};

// The directory and wildcard, then the focused entry's name, size or kind,
// and date.
class FileDetailsPane : public View {
  public:
    FileDetailsPane(const Rect& bounds, const std::string& directory, const std::string& wildcard);
    void draw() override;
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;

  private:
    const std::string& directory_;
    const std::string& wildcard_;
    std::optional<FileEntry> entry_;
};

// The entry's row of the details pane (exposed for tests).
std::string FileDetailsRow(const FileEntry& entry);

class FilePickDialog : public Dialog {
  public:
    FilePickDialog(std::string_view mask, std::string title, std::string label, uint16_t options,
                   uint8_t historyId);

    uint8_t historyId;
    FileNameLine* nameLine = nullptr;
    FileEntryList* fileList = nullptr;
    std::string wildcard;   // name and extension of the mask
    std::string directory;  // full, ending in '/'

    // Lists directory + wildcard again.
    void readDirectory();
    // The name line as a full path, completed from the wildcard.
    std::string resolveFileName() const;
    // The chosen file in host bytes (its real bytes when its name was shown
    // with '?'); valid once the dialog ended with a file.
    const HostPath& chosenHostPath() const { return chosenHost_; }

    bool valid(uint16_t command) override;
    // The record's first field is the name line's text; getData adds the
    // chosen file's host path as a second one.
    void setData(const DialogRecord& record) override;
    DialogRecord getData() const override;

  protected:
    // The pick, replace and clear buttons end the run too.
    bool endsModalRun(uint16_t command) const override;

  private:
    bool changeTo(const std::string& dir, const std::string& mask, uint16_t command);
    HostPath chosenHost_;
};

// What the dialog's record hands back: the chosen name (CP437, as shown)
// and what is opened or run, its host path. nullopt for a record without a
// name.
struct PickedFile {
    std::string name;
    HostPath host;
};
std::optional<PickedFile> PickedFileOf(const DialogRecord& record);

}  // namespace vx
