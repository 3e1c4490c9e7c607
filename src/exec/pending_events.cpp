/*
 * Holds a bounded first-in first-out queue of events and fills it with the input that walks back
 * into a nested menu. ReopenMenu counts the levels first and queues afterwards, so the menu
 * command stands before its keys.
 */
#include "exec/pending_events.h"

#include "platform/keys.h"
#include "toolkit/commands.h"

namespace vx {

void PendingEventQueue::Put(const Event& event) {
    if (events_.size() >= kPendingEventCapacity) events_.pop_front();
    events_.push_back(event);
}

std::optional<Event> PendingEventQueue::Take() {
    if (events_.empty()) return std::nullopt;
    Event event = events_.front();
    events_.pop_front();
    return event;
}

void ReopenMenu(const Menu* bar, PendingEventQueue& queue) {
    int levels = 0;
    const Menu* menu = bar;
    while (menu != nullptr && menu->current >= 0 &&
           std::size_t(menu->current) < menu->items.size()) {
        const MenuItem& item = menu->items[std::size_t(menu->current)];
        if (!item.subMenu) break;
        // Counts only items that open a submenu: bar item, submenu item, plain item gives 2, thus
        // cmMenu and two Enter keys.
        ++levels;
        menu = item.subMenu.get();
    }
    queue.Put(Event::command(evCommand, cmMenu));
    for (int i = 0; i < levels; ++i) {
        Event key;
        key.what = evKeyDown;
        key.keyDown.keyCode = kb::Enter;
        key.keyDown.shiftState = 0;
        queue.Put(key);
    }
}

}  // namespace vx
