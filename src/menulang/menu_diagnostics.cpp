/*
 * Builds two pieces of diagnostic messages: a quoted text, and a code point as U+ with hexadecimal
 * digits.
 */
#include "menulang/menu_diagnostics.h"

namespace vx {

std::string MessageQuote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string CodePointLabel(char32_t codePoint) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex = "U+";
    // Four digits up to U+FFFF, six above it: 0x1F3B5 becomes U+01F3B5.
    for (int shift = codePoint > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        hex += kDigits[(codePoint >> shift) & 0xF];
    return hex;
}

}  // namespace vx
