/*
 * Cuts quoted texts out of a verb line in turn: passing the same position again gives the next
 * one, and without a quote it stays unchanged.
 */
#include "cmddialogs/verb_line_text.h"

#include <algorithm>

namespace vx {

std::string QuotedTextAt(std::string_view line, std::size_t& pos) {
    const std::size_t open = line.find('"', pos);
    if (open == std::string_view::npos) return {};
    std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) close = line.size();
    pos = std::min(close + 1, line.size());
    return std::string(line.substr(open + 1, close - open - 1));
}

}  // namespace vx
