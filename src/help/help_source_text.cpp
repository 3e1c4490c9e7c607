#include "help/help_source_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace vx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The CP437 code of a character read as text, or nullopt: a code that the
// code page shows only as a control code's glyph does not count.
std::optional<uint8_t> TextCode(char32_t codePoint) {
    if (codePoint == U'\uFFFD') return std::nullopt;
    const std::optional<uint8_t> code = UnicodeToCp437(codePoint);
    if (code && codePoint >= 0x80 && (*code < 0x20 || *code == 0x7F)) return std::nullopt;
    return code;
}

}  // namespace

HelpSourceLayout DetectHelpSourceLayout(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        return {TextEncoding::Utf8, bytes.substr(kByteOrderMark.size())};
    }
    return {LooksLikeUtf8Text(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp437, bytes};
}

HelpTextLine ConvertHelpSourceLine(std::string_view line, TextEncoding encoding, HelpTextUse use) {
    HelpTextLine result;
    if (encoding == TextEncoding::Cp437) {
        result.text = std::string(line);
        return result;
    }
    while (!line.empty()) {
        char32_t codePoint = 0;
        std::size_t used = DecodeUtf8(line, codePoint);
        if (used == 0) {  // a sequence cut at the end of the line
            used = line.size();
            codePoint = U'\uFFFD';
        }
        line.remove_prefix(used);
        if (const std::optional<uint8_t> code = TextCode(codePoint)) {
            result.text += char(*code);
            continue;
        }
        if (!result.firstLacking) result.firstLacking = codePoint;
        if (use == HelpTextUse::Run) return result;
        result.text += '?';
    }
    return result;
}

std::string HelpCodePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

}  // namespace vx
