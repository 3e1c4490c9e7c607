#include "common/slot_store.h"

#include "common/global_tables.h"
#include "common/string_utils.h"

namespace vx {
namespace {

MenuItem* CurrentItem(Menu* menu) {
    if (menu == nullptr || menu->current < 0 || std::size_t(menu->current) >= menu->items.size()) {
        return nullptr;
    }
    return &menu->items[std::size_t(menu->current)];
}

}  // namespace

void StoreSlotValue(std::string& slot, std::string_view value, bool rebuildMenus,
                    SlotStoreHost& host) {
    const std::string old = slot;
    slot = Trim(value);
    if (slot.empty()) slot.assign(1, kNoValue[0]);
    if (rebuildMenus) {
        host.RequestMenuReload();
    } else {
        MenuItem* item = CurrentItem(host.CurrentMenuBar());
        while (item != nullptr && item->rightText != old) {
            item = item->subMenu ? CurrentItem(item->subMenu.get()) : nullptr;
        }
        if (item != nullptr) item->rightText = slot;
    }
    host.RedrawScreenPicture();
}

}  // namespace vx
