/*
 * Finds substitutes for characters that code page 437 lacks and builds text for display from them.
 * A character keeps its own code if the text mapping has one; otherwise a binary search of a
 * sorted constant table supplies a short form, and '?' is the last resort. Both the
 * single-character and the whole-string entry points go through Shown, so they choose alike.
 */
#include "platform/cp437_nearest.h"

#include <algorithm>
#include <array>

namespace vx {
namespace {

// The form views a string literal, so it stays valid for the whole run and can be handed out
// without a copy.
struct Nearest {
    char32_t codePoint;
    std::string_view form;
};

// Sorted by code point. Letters that CP437 holds with their accent are not
// here: they convert as they are.
constexpr std::array kNearest = std::to_array<Nearest>({
    {U'\u00A6', "|"},   {U'\u00A8', "\""},  {U'\u00A9', "(c)"}, {U'\u00AD', "-"},
    {U'\u00AE', "(R)"}, {U'\u00AF', "-"},   {U'\u00B3', "3"},   {U'\u00B4', "'"},
    {U'\u00B8', ","},   {U'\u00B9', "1"},   {U'\u00BE', "3/4"}, {U'\u00C0', "A"},
    {U'\u00C1', "A"},   {U'\u00C2', "A"},   {U'\u00C3', "A"},   {U'\u00C8', "E"},
    {U'\u00CA', "E"},   {U'\u00CB', "E"},   {U'\u00CC', "I"},   {U'\u00CD', "I"},
    {U'\u00CE', "I"},   {U'\u00CF', "I"},   {U'\u00D0', "D"},   {U'\u00D2', "O"},
    {U'\u00D3', "O"},   {U'\u00D4', "O"},   {U'\u00D5', "O"},   {U'\u00D7', "x"},
    {U'\u00D8', "O"},   {U'\u00D9', "U"},   {U'\u00DA', "U"},   {U'\u00DB', "U"},
    {U'\u00DD', "Y"},   {U'\u00DE', "Th"},  {U'\u00E3', "a"},   {U'\u00F0', "d"},
    {U'\u00F5', "o"},   {U'\u00F8', "o"},   {U'\u00FD', "y"},   {U'\u00FE', "th"},
    {U'\u0100', "A"},   {U'\u0101', "a"},   {U'\u0102', "A"},   {U'\u0103', "a"},
    {U'\u0104', "A"},   {U'\u0105', "a"},   {U'\u0106', "C"},   {U'\u0107', "c"},
    {U'\u010C', "C"},   {U'\u010D', "c"},   {U'\u010E', "D"},   {U'\u010F', "d"},
    {U'\u0110', "D"},   {U'\u0111', "d"},   {U'\u0112', "E"},   {U'\u0113', "e"},
    {U'\u0118', "E"},   {U'\u0119', "e"},   {U'\u011A', "E"},   {U'\u011B', "e"},
    {U'\u011E', "G"},   {U'\u011F', "g"},   {U'\u0130', "I"},   {U'\u0131', "i"},
    {U'\u0141', "L"},   {U'\u0142', "l"},   {U'\u0143', "N"},   {U'\u0144', "n"},
    {U'\u0147', "N"},   {U'\u0148', "n"},   {U'\u0150', "O"},   {U'\u0151', "o"},
    {U'\u0152', "OE"},  {U'\u0153', "oe"},  {U'\u0158', "R"},   {U'\u0159', "r"},
    {U'\u015A', "S"},   {U'\u015B', "s"},   {U'\u015E', "S"},   {U'\u015F', "s"},
    {U'\u0160', "S"},   {U'\u0161', "s"},   {U'\u0162', "T"},   {U'\u0163', "t"},
    {U'\u0164', "T"},   {U'\u0165', "t"},   {U'\u016E', "U"},   {U'\u016F', "u"},
    {U'\u0170', "U"},   {U'\u0171', "u"},   {U'\u0178', "Y"},   {U'\u0179', "Z"},
    {U'\u017A', "z"},   {U'\u017B', "Z"},   {U'\u017C', "z"},   {U'\u017D', "Z"},
    {U'\u017E', "z"},   {U'\u02C6', "^"},   {U'\u02DC', "~"},   {U'\u2010', "-"},
    {U'\u2011', "-"},   {U'\u2012', "-"},   {U'\u2013', "-"},   {U'\u2014', "-"},
    {U'\u2015', "-"},   {U'\u2018', "'"},   {U'\u2019', "'"},   {U'\u201A', "'"},
    {U'\u201B', "'"},   {U'\u201C', "\""},  {U'\u201D', "\""},  {U'\u201E', "\""},
    {U'\u201F', "\""},  {U'\u2026', "..."}, {U'\u2039', "<"},   {U'\u203A', ">"},
    {U'\u2044', "/"},   {U'\u20AC', "EUR"}, {U'\u2122', "TM"},  {U'\u2212', "-"},
});

// The binary search needs this order; an entry put in the wrong place stops the build instead of
// making lookups miss.
static_assert(std::is_sorted(kNearest.begin(), kNearest.end(),
                             [](const Nearest& a, const Nearest& b) {
                                 return a.codePoint < b.codePoint;
                             }));

}  // namespace

// Lower_bound gives the first entry not below the wanted code point, which may be a larger
// neighbour or the end, so both are checked before the form is used.
std::string_view NearestCp437Form(char32_t codePoint) {
    const auto found = std::lower_bound(
        kNearest.begin(), kNearest.end(), codePoint,
        [](const Nearest& entry, char32_t wanted) { return entry.codePoint < wanted; });
    return found != kNearest.end() && found->codePoint == codePoint ? found->form
                                                                    : std::string_view();
}

namespace {

// Takes the code already looked up, so that Utf8ToCp437Shown need not search twice. With U+20AC
// and no code, Nearest gives the three cells of EUR, while OneCharacter gives '?'; an en dash
// gives '-' in both.
ShownCharacter Shown(std::optional<uint8_t> code, char32_t codePoint, ShownForm form) {
    ShownCharacter shown;
    const auto put = [&shown](std::string_view cells) {
        // Clips to the size of the cell array. The longest forms in the table have three
        // characters, so a longer new form must fit kMaxShownCells or lose its tail.
        shown.size = uint8_t(std::min(cells.size(), shown.cells.size()));
        std::copy_n(cells.begin(), shown.size, shown.cells.begin());
    };
    const std::string_view nearest = code ? std::string_view() : NearestCp437Form(codePoint);
    // Tests whether a code is present, not its value: code 0 is a valid cell, and size rather than
    // a terminator marks the end.
    if (code)
        shown.cells[shown.size++] = char(*code);
    else if (nearest.empty() || (form == ShownForm::OneCharacter && nearest.size() != 1))
        put("?");
    else
        put(nearest);
    return shown;
}

}  // namespace

ShownCharacter ShowCp437Character(char32_t codePoint, ShownForm form) {
    return Shown(UnicodeToCp437Text(codePoint), codePoint, form);
}

Cp437Conversion Utf8ToCp437Shown(std::string_view utf8, ShownForm form) {
    Cp437Conversion result;
    result.text.reserve(utf8.size());
    ForEachCp437Character(utf8, [&](std::optional<uint8_t> code, char32_t codePoint) {
        if (!code) {
            // A replacement counts as loss even when a good form exists: "5 €" becomes "5 EUR"
            // with lossless false and firstLacking U+20AC.
            result.lossless = false;
            if (!result.firstLacking) result.firstLacking = codePoint;
        }
        result.text += Shown(code, codePoint, form).view();
    });
    return result;
}

}  // namespace vx
