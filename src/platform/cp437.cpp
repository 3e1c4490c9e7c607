/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. Constant arrays hold the
 * glyphs of the low codes and the upper half, and the reverse map is built from those same arrays,
 * so both directions agree. Host text passes through DecodeUtf8 and then UnicodeToCp437Text, one
 * character at a time; the way back is Cp437ToUnicode followed by AppendUtf8. The tables do not
 * change once built, so the functions can be called in any order.
 */
#include "platform/cp437.h"

#include <array>
#include <unordered_map>

namespace vx {
namespace {

// The index is the code itself, so the order of the entries matters.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

// Indexed by code - 0x80. A code has one code point here, and no other converts back to it: 0xE6
// is the micro sign U+00B5, so the Greek mu U+03BC counts as lacking.
constexpr std::array<char16_t, 128> kHighHalf = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 0xD0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 0xE0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 0xF0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// ASCII look-alikes for 0x80-0xFF: letters lose their accents, box drawing
// becomes + - | and shades become # or blanks.
constexpr char kAsciiHighHalf[129] =
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--24!<>"   // 0xA0
    "###||||++||+++++"   // 0xB0
    "+--+-+||++--|-+-"   // 0xC0
    "----+++++++#####"   // 0xD0
    "aBGpSsmtFTOdifen"   // 0xE0
    "=+><()/=o..vn2# ";  // 0xF0

// Indexed by code; the 33rd byte is the literal's terminator.
constexpr char kAsciiLowGlyphs[33] = " @@****o#o#MF!!*><|!PS_|^v><L-^v";

// Built on the first call and kept until exit, so the reference stays valid.
const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
    static const std::unordered_map<char32_t, uint8_t> table = [] {
        std::unordered_map<char32_t, uint8_t> map;
        // Code 0 is left out because its blank glyph is the ordinary space, which belongs to 0x20.
        for (int code = 1; code < 32; ++code) map.emplace(kLowGlyphs[code], uint8_t(code));
        map.emplace(U'\u2302', 0x7F);
        for (int code = 0; code < 128; ++code) map.emplace(kHighHalf[code], uint8_t(0x80 + code));
        return map;
    }();
    return table;
}

// Upper-case results for 0x81-0xA7; 0 means unchanged.
constexpr std::array<uint8_t, 0xA7 - 0x81 + 1> kUpperAccents = {
    0x9A, 0x90, 'A',  0x8E, 'A',  0x8F, 0x80, 'E', 'E', 'E',  'I',  'I',  'I',
    0x8E, 0x8F, 0x90, 0x92, 0x92, 'O',  0x99, 'O', 'U', 'U',  'Y',  0x99, 0x9A,
    0,    0,    0,    0,    0,    'A',  'I',  'O', 'U', 0xA5, 0xA5, 'A',  'O'};

}  // namespace

char32_t Cp437Glyph(uint8_t code) {
    if (code < 32) return kLowGlyphs[code];
    if (code == 0x7F) return U'\u2302';
    if (code < 0x80) return code;
    return kHighHalf[code - 0x80];
}

// Differs from Cp437Glyph below 0x20 and at 0x7F: 0x0D gives U+000D here, but the note U+266A
// there.
char32_t Cp437ToUnicode(uint8_t code) {
    if (code < 0x80) return code;
    return kHighHalf[code - 0x80];
}

// ASCII, controls included, is answered before the table is asked, so a table entry cannot
// override it.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint) {
    if (codePoint < 0x80) return uint8_t(codePoint);
    const auto& table = ReverseTable();
    const auto found = table.find(codePoint);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

std::optional<uint8_t> UnicodeToCp437Text(char32_t codePoint) {
    const std::optional<uint8_t> code = UnicodeToCp437(codePoint);
    // A low code is accepted only if it equals the code point: U+000D gives 0x0D and passes, while
    // U+266A also gives 0x0D and is refused.
    if (code && (*code < 0x20 || *code == 0x7F) && char32_t(*code) != codePoint)
        return std::nullopt;  // the glyph of a control code, not the code itself
    return code;
}

std::string CodePointName(char32_t codePoint) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Takes hex digits from the low end and puts each in front. The size test pads to four digits,
    // so 0x41 gives U+0041, while 0x1F600 keeps its five.
    for (uint32_t value = uint32_t(codePoint); value != 0 || digits.size() < 4; value >>= 4)
        digits.insert(digits.begin(), kHex[value & 0xF]);
    return "U+" + digits;
}

char Cp437AsciiFallback(uint8_t code) {
    if (code < 32) return kAsciiLowGlyphs[code];
    if (code == 0x7F) return '^';
    if (code < 0x80) return char(code);
    return kAsciiHighHalf[code - 0x80];
}

// The lead byte sets the length, the first payload bits and the smallest value that length may
// encode; each further byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then 0x20AC. On
// failure codePoint keeps the U+FFFD set at the top.
size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
    codePoint = U'\uFFFD';
    if (bytes.empty()) return 0;
    const auto lead = uint8_t(bytes[0]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and leads above F4 would exceed
    // U+10FFFF, so they fall through to the malformed case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        // Returning 0 tells the caller that the bytes ran out, as opposed to a wrong byte, which
        // returns 1 so that decoding resumes right after the lead.
        if (i >= bytes.size()) return 0;
        const auto next = uint8_t(bytes[i]);
        if ((next & 0xC0) != 0x80) return 1;
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects what the lead byte alone cannot: overlong forms such as E0 80 80, values past
    // U+10FFFF under F4, and surrogates.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 1;
    codePoint = value;
    return length;
}

// Picks the shortest form by range. U+2502 takes three bytes: E2, 94, 82.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (const char c : cp437) AppendUtf8(out, Cp437ToUnicode(uint8_t(c)));
    return out;
}

// The result is never longer than the input, since each '?' or code uses up at least one byte.
// Each malformed byte gets its own '?', but a sequence cut off at the end gets a single one.
Cp437Conversion Utf8ToCp437(std::string_view utf8) {
    Cp437Conversion result;
    result.text.reserve(utf8.size());
    ForEachCp437Character(utf8, [&result](std::optional<uint8_t> code, char32_t codePoint) {
        if (code) {
            result.text += char(*code);
            return;
        }
        result.text += '?';
        result.lossless = false;
        if (!result.firstLacking) result.firstLacking = codePoint;
    });
    return result;
}

bool LooksLikeUtf8Text(std::string_view bytes) {
    bool multiByte = false;
    while (!bytes.empty()) {
        char32_t cp = 0;
        const size_t used = DecodeUtf8(bytes, cp);
        // A length of 1 tells a malformed byte from a genuine U+FFFD, which takes three bytes and
        // is accepted. A sequence cut off at the end also fails the test.
        if (used == 0 || (cp == U'\uFFFD' && used == 1 && uint8_t(bytes[0]) >= 0x80)) return false;
        multiByte = multiByte || used > 1;
        bytes.remove_prefix(used);
    }
    // Pure ASCII and empty input give false.
    return multiByte;
}

uint8_t Cp437UpperCase(uint8_t code) {
    if (code >= 'a' && code <= 'z') return uint8_t(code - 'a' + 'A');
    if (code >= 0x81 && code <= 0xA7) {
        // The table's zeros cover 0x9B-0x9F, which have no upper case and return unchanged.
        const uint8_t upper = kUpperAccents[code - 0x81];
        return upper ? upper : code;
    }
    return code;
}

// One byte maps to one byte, so the length never changes.
std::string Cp437UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(Cp437UpperCase(uint8_t(c)));
    return out;
}

}  // namespace vx
