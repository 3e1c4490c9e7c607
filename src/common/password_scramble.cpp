/*
 * Shifts each byte by the table entry for its position, starting the table again after its end.
 * Wrapping by 255 makes a sum of 256 become 1, not 0; 250 + 9 gives 4, and 4 - 9 gives 250 back.
 */
#include "common/password_scramble.h"

namespace vx {

std::string ScramblePassword(std::string_view text, ScrambleDirection direction,
                             const ScrambleTable& table) {
    std::string out(text);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const int entry = table[j % table.size()];
        int v = uint8_t(out[j]);
        if (direction == ScrambleDirection::Scramble) {
            v += entry;
            if (v >= 256) v -= 255;
        } else {
            v -= entry;
            if (v < 0) v += 255;
        }
        out[j] = char(uint8_t(v));
    }
    return out;
}

}  // namespace vx
