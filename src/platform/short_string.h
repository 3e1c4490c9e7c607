// Display texts keep the 255-character cut of the original's short strings.
// Paths and command text are never cut: only display texts go through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::size_t kShortStringMax = 255;

inline std::string CutToShort(std::string_view text) {
    return std::string(text.substr(0, kShortStringMax));
}

}  // namespace vx
