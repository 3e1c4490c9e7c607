// The history lists of input lines, by number, kept for the whole run and
// shared by every dialog that names the same number. Newest first; a text
// entered again moves to the front; empty texts are not kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr size_t kHistoryLimit = 20;  // entries kept per list

void HistoryAdd(uint8_t id, std::string_view text);
const std::vector<std::string>& HistoryEntries(uint8_t id);
// Forgets every list (tests, or a fresh start).
void HistoryClearAll();

}  // namespace vx
