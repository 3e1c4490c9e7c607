// The history lists of input lines, by number, kept for the application's
// life and shared by every dialog that names the same number. Newest first;
// a text entered again moves to the front; empty texts are not kept.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr size_t kHistoryLimit = 20;  // entries kept per list

class HistoryLists {
  public:
    void Add(uint8_t id, std::string_view text);
    const std::vector<std::string>& Entries(uint8_t id) const { return lists_[id]; }
    void Clear();

  private:
    std::array<std::vector<std::string>, 256> lists_;
};

// The lists of the application (TheApplication()); without one nothing is
// kept and every list is empty.
void HistoryAdd(uint8_t id, std::string_view text);
const std::vector<std::string>& HistoryEntries(uint8_t id);
void HistoryClearAll();

}  // namespace vx
