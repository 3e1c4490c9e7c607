/*
 * Chooses the cells for a code point by trying its own CP437 code, then a nearest form, then '?',
 * so there is always something to show.
 */
#include "tools/shown_character.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/cp437_nearest.h"

namespace vx {

ShownCharacter ShowCharacter(char32_t codePoint) {
    ShownCharacter shown;
    const auto put = [&](std::string_view cells) {
        // A form longer than the four cells is cut to fit.
        shown.size = uint8_t(std::min(cells.size(), shown.cells.size()));
        std::copy_n(cells.begin(), shown.size, shown.cells.begin());
    };
    if (const std::optional<uint8_t> code = UnicodeToCp437Text(codePoint)) {
        const char cell = char(*code);
        put(std::string_view(&cell, 1));
    } else if (const std::string_view nearest = NearestCp437Form(codePoint); !nearest.empty()) {
        put(nearest);
    } else {
        put("?");
    }
    return shown;
}

}  // namespace vx
