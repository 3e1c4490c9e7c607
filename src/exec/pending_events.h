// Events the shell queues for itself (the reopened menu path): at most 10,
// first in first out; a full queue drops its oldest event. The application
// moves one queued event into its pending slot each time it fetches one.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "toolkit/event.h"
#include "toolkit/menu_records.h"

namespace vx {

inline constexpr std::size_t kPendingEventCapacity = 10;

class PendingEventQueue {
  public:
    void Put(const Event& event);
    std::optional<Event> Take();
    std::size_t Size() const { return events_.size(); }

  private:
    std::deque<Event> events_;
};

// Queues cmMenu and one Return key per submenu level of the bar's current
// path, so that the menu opens again down to the item just run.
void ReopenMenu(const Menu* bar, PendingEventQueue& queue);

}  // namespace vx
