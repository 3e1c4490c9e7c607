// Storing a verb's result into a global string or a parameter value, and
// showing the new value where the open menu path displays the old one.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/menu_records.h"

namespace vx {

// What a store needs of the application.
class SlotStoreHost {
  public:
    virtual ~SlotStoreHost() = default;
    // Raises the reload-menu flag (the menus are rebuilt at the next idle moment).
    virtual void RequestMenuReload() = 0;
    // The installed menu bar's items, or nullptr.
    virtual Menu* CurrentMenuBar() = 0;
    // Redraws the desktop's screen picture when there is one.
    virtual void RedrawScreenPicture() = 0;
};

// Sets `slot` to `value` without surrounding blanks ("?" when nothing is
// left). With rebuildMenus the menus are rebuilt; otherwise the item of the
// current menu path whose right-hand text showed the old value shows the new
// one.
void StoreSlotValue(std::string& slot, std::string_view value, bool rebuildMenus,
                    SlotStoreHost& host);

}  // namespace vx
