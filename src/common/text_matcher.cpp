#include "common/text_matcher.h"

#include <cstring>

namespace vx {

bool IsWordChar(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

TextMatcher::TextMatcher(std::string_view pattern, bool caseSensitive)
    : pattern_(pattern), folding_(!caseSensitive) {
    if (folding_)
        for (char& c : pattern_) c = char(Fold(uint8_t(c)));
    const size_t m = pattern_.size();
    shift_.fill(m);
    for (size_t i = 0; i + 1 < m; ++i) {
        const uint8_t c = uint8_t(pattern_[i]);
        shift_[c] = m - 1 - i;
        if (folding_ && c >= 'A' && c <= 'Z') shift_[c + 32] = m - 1 - i;
    }
}

bool TextMatcher::equalAt(const uint8_t* a, const uint8_t* b, size_t n) const {
    if (!folding_) return std::memcmp(a, b, n) == 0;
    for (size_t k = 0; k < n; ++k)
        if (Fold(a[k]) != b[k]) return false;
    return true;
}

}  // namespace vx
