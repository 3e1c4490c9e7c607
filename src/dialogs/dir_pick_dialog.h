// The directory dialog: a directory chosen from a tree of the current path
// and its subdirectories, from the mapped drives, or typed. In data-directory
// mode, OK stores the choice at offset 28 of VELKORIX.CFG (read, change that
// field, write all 128 bytes back); a directory that does not fit the
// field's 49 characters is refused and the dialog stays open.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/dir_tree.h"
#include "platform/path_resolver.h"
#include "toolkit/dialog.h"

namespace vx {

class Button;
class InputLine;
class DirTreeList;

inline constexpr uint16_t cmDirChange = 804;
inline constexpr uint16_t cmDirRevert = 805;
inline constexpr uint16_t cmDirClear = 806;
inline constexpr uint16_t kDirClearButton = 0x0002;
inline constexpr uint8_t kDirHistory = 101;

enum class DirPickMode { Pick, DataDirectory };

struct DirPickOptions {
    uint16_t options = 0;  // kDirClearButton adds Efface
    uint8_t history = kDirHistory;
    DirPickMode mode = DirPickMode::Pick;
    std::string title;             // empty: message 308 or 309
    std::string initialDirectory;  // used when it exists
    HostPath configFile;           // data-directory mode: VELKORIX.CFG
};

class DirPickDialog : public Dialog {
  public:
    explicit DirPickDialog(DirPickOptions options);

    void handleEvent(Event& event) override;
    bool valid(uint16_t command) override;
    // Reading gives the name line's text; loading does nothing.
    void setData(const DialogRecord& record) override;
    DialogRecord getData() const override;

    const DirTree& tree() const;

  private:
    void changeTo(std::string directory);
    bool storeDataDirectory();

    DirPickOptions options_;
    std::string startDir_;
    InputLine* nameLine_ = nullptr;
    DirTreeList* treeList_ = nullptr;
};

}  // namespace vx
