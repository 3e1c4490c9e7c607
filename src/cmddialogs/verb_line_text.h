// Reading the quoted texts of a verb line (PICKDIR's initial directory and
// title, FILEDIALOG's mask and title).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

// The text between the first `"` at or after `pos` and the next one (or the
// end of the line when it is not closed); "" when there is no quote. `pos`
// ends after the closing quote.
std::string QuotedTextAt(std::string_view line, std::size_t& pos);

}  // namespace vx
