// The views and boxes the shell application builds from the toolkit's
// menus and dialogs and from the tools: the application reaches them only
// through these functions.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/string_format.h"
#include "dialogs/file_pick_dialog.h"
#include "menulang/string_table.h"
#include "platform/host_system.h"
#include "toolkit/commands.h"
#include "toolkit/menu_records.h"
#include "toolkit/view.h"

namespace vx {

// A menu bar showing `menu`, which it keeps alive (it belongs to a menu
// definition that a reload may destroy first).
View* MakeMenuBarView(const Rect& bounds, std::shared_ptr<Menu> menu);
// True while the bar (or a box below it) is open.
bool MenuBarIsOpen(const View* bar);

// The shell's status line: the items of `defs`, then `hint` of the focused
// help context; while `noticeShown` holds, message 181 over the whole line.
struct StatusLineText {
    std::function<std::string(uint16_t context)> hint;
    std::function<bool()> noticeShown;
};
View* MakeStatusLineView(const Rect& bounds, std::vector<StatusDef> defs, StatusLineText text);

// Runs `menu` as a pop-up box placed at `at` inside `limits`; the chosen
// command, or 0.
uint16_t RunPopupMenuAt(Menu& menu, Point at, const Rect& limits);

// A message box (flags as the alert's: kind in bits 0-1, buttons above).
uint16_t ShellAlert(std::string_view text, std::initializer_list<FormatArg> args, uint16_t flags);

// The file dialog: a name matching `wildcard` with its host path, or
// nullopt when cancelled. `helpContext` is the dialog's F1 topic (none: its
// owner's).
std::optional<PickedFile> ChooseFile(std::string_view wildcard, std::string_view title,
                                     std::string_view nameLabel,
                                     uint16_t helpContext = hcNoContext);

// The about box: title, the first line, the memory line, an OK button.
void RunAboutBox(std::string_view title, std::string_view firstLine, std::string_view memoryLine);

// A clock for the application's full extent `screen`, as the string table
// asked, showing the local time that `timeOfDay` reads (none: the system's).
View* MakeClockView(const Rect& screen, const ClockRequest& request,
                    std::function<LocalDateTime()> timeOfDay);
void UpdateClockView(View* clock);
// Milliseconds until the clock shows another time (0: it has one to show
// now); nullopt for a view that is no clock.
std::optional<uint64_t> ClockMsToNextChange(const View* clock);

// The help windows (nothing happens until they exist).
void OpenHelpFile(const std::string& file, uint16_t context);
// A help file opened for the F1 help: false when it cannot be opened.
bool RunHelpWindow(const std::string& file, uint16_t context);

}  // namespace vx
