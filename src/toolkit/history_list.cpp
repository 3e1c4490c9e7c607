/*
 * Keeps each list newest first without repeats, and reaches the application's lists through free
 * functions that cope with having no application.
 */
#include "toolkit/history_list.h"

#include <algorithm>

#include "toolkit/program.h"

namespace vx {

void HistoryLists::Add(uint8_t id, std::string_view text) {
    if (text.empty()) return;
    std::vector<std::string>& list = lists_[id];
    // Erasing first keeps texts unique: adding "b" to a, b, c gives b, a, c.
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), std::string(text));
    if (list.size() > kHistoryLimit) list.resize(kHistoryLimit);
}

void HistoryLists::Clear() {
    for (auto& list : lists_) list.clear();
}

void HistoryAdd(uint8_t id, std::string_view text) {
    if (Program* app = TheApplication()) app->history().Add(id, text);
}

const std::vector<std::string>& HistoryEntries(uint8_t id) {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> none;
    Program* app = TheApplication();
    return app ? app->history().Entries(id) : none;
}

void HistoryClearAll() {
    if (Program* app = TheApplication()) app->history().Clear();
}

}  // namespace vx
