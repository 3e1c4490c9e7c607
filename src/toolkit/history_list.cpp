#include "toolkit/history_list.h"

#include <algorithm>
#include <array>

namespace vx {
namespace {

std::array<std::vector<std::string>, 256>& lists() {
    static std::array<std::vector<std::string>, 256> all;
    return all;
}

}  // namespace

void HistoryAdd(uint8_t id, std::string_view text) {
    if (text.empty()) return;
    std::vector<std::string>& list = lists()[id];
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), std::string(text));
    if (list.size() > kHistoryLimit) list.resize(kHistoryLimit);
}

const std::vector<std::string>& HistoryEntries(uint8_t id) {
    return lists()[id];
}

void HistoryClearAll() {
    for (auto& list : lists()) list.clear();
}

}  // namespace vx
