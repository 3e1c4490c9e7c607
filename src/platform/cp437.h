// Code page 437: the shell's text is bytes in this code page. This module
// holds the one complete table to Unicode and the conversions at the host
// boundary, where the host speaks UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Unicode code point drawn for a CP437 code. Codes 0x01-0x1F and 0x7F are the
// PC glyphs (☺ ☻ ♥ … ⌂); 0x00 draws as a blank.
char32_t Cp437Glyph(uint8_t code);

// Unicode code point of a CP437 byte as text: like the glyph table, except
// that 0x00-0x1F and 0x7F stay control characters (TAB, CR, LF pass through).
char32_t Cp437ToUnicode(uint8_t code);

// CP437 code of a code point, accepting the text mapping and the glyphs
// (so ☺ U+263A gives 0x01); nullopt when code page 437 has no such character.
// For sources that mean the glyphs (the catalogue's ◄─┘) and typed keys.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// The same for text read from the host: a code point that CP437 shows only
// as the glyph of a control code (☺ ♪ ◙ … for 0x01-0x1F, ⌂ for 0x7F) counts
// as lacking, so that a ♪ never becomes a line break.
std::optional<uint8_t> UnicodeToCp437Text(char32_t codePoint);

// "U+20AC": how a message names a character that code page 437 cannot show.
std::string CodePointName(char32_t codePoint);

// Plain ASCII look-alike of a CP437 code, for terminals that are not UTF-8.
char Cp437AsciiFallback(uint8_t code);

// CP437 text as UTF-8 (controls stay controls).
std::string Cp437ToUtf8(std::string_view cp437);

// Result of converting host text into code page 437.
struct Cp437Conversion {
    std::string text;      // CP437 bytes; '?' stands for each unmapped character
    bool lossless = true;  // false when a '?' was substituted or a sequence was malformed
    // The first character that code page 437 lacks (U+FFFD for a malformed
    // sequence); unset when lossless.
    std::optional<char32_t> firstLacking;
};
// Text mapping (UnicodeToCp437Text): for names and values, where a '?' tells
// loss; text that is only shown takes Utf8ToCp437Shown (cp437_nearest.h).
Cp437Conversion Utf8ToCp437(std::string_view utf8);

// Calls `f(code, codePoint)` for each character of `utf8`: `code` is its
// CP437 code by the text mapping, nullopt when the code page lacks it
// (`codePoint` is U+FFFD for a malformed or cut sequence).
template <typename F>
void ForEachCp437Character(std::string_view utf8, F&& f);

// True when the bytes are well-formed UTF-8 and hold at least one multi-byte
// sequence: such a file is UTF-8; any other file is CP437 read as bytes.
bool LooksLikeUtf8Text(std::string_view bytes);

// The code page 437 upper-case map: a-z to A-Z, accented letters of
// 0x81-0xA7 by the fixed table (é 0x82 -> É 0x90, â 0x83 -> A ...), all
// other codes unchanged.
uint8_t Cp437UpperCase(uint8_t code);
std::string Cp437UpperCase(std::string_view text);

// Decodes one UTF-8 sequence at the front of `bytes`. Returns the number of
// bytes it took (0 when `bytes` is a valid but incomplete prefix) and sets
// `codePoint`; a malformed byte takes 1 and gives U+FFFD.
size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint);
void AppendUtf8(std::string& out, char32_t codePoint);

template <typename F>
void ForEachCp437Character(std::string_view utf8, F&& f) {
    while (!utf8.empty()) {
        char32_t codePoint = 0;
        size_t used = DecodeUtf8(utf8, codePoint);
        if (used == 0) used = utf8.size();  // a cut sequence at the end
        utf8.remove_prefix(used);
        f(codePoint == U'\uFFFD' ? std::nullopt : UnicodeToCp437Text(codePoint), codePoint);
    }
}

}  // namespace vx
