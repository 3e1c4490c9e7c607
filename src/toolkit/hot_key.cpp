/*
 * Finds the character marked in a caption and tests key presses against it: MatchesHotKey takes
 * the upper-cased character from HotKeyOf and compares the key with its Alt code and, on request,
 * the typed character.
 */
#include "toolkit/hot_key.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vx {

uint8_t HotKeyOf(std::string_view caption) {
    const size_t mark = caption.find('~');
    // A '~' in last place marks nothing, and "~~" is an empty pair; both give 0.
    if (mark == std::string_view::npos || mark + 1 >= caption.size()) return 0;
    const uint8_t c = uint8_t(caption[mark + 1]);
    return c == '~' ? 0 : Cp437UpperCase(c);
}

uint16_t AltCodeOf(uint8_t hotKey) {
    if (hotKey >= 'A' && hotKey <= 'Z') return kb::AltLetter(char(hotKey));
    if (hotKey >= '0' && hotKey <= '9') return kb::AltDigit(hotKey - '0');
    return 0;
}

bool MatchesHotKey(const Event& event, uint8_t hotKey, bool plainToo) {
    if (event.what != evKeyDown || hotKey == 0) return false;
    const uint16_t alt = AltCodeOf(hotKey);
    if (alt != 0 && event.keyDown.keyCode == alt) return true;
    const uint8_t c = event.keyDown.charCode();
    return plainToo && c != 0 && Cp437UpperCase(c) == hotKey;
}

}  // namespace vx
