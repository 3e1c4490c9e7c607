/*
 * Turns a text into block letters by writing one glyph after the other into a flat byte area.
 * DrawBigLetters finds the base letter and accent with ShapeOf, then DrawLarge or DrawMedium
 * writes the glyph through a Cell. DrawAccent must come last, because its marks replace characters
 * the glyph has just written. Nothing is kept between calls.
 */
#include "dialogs/big_letters.h"

#include <optional>
#include <span>

namespace vx {
namespace {

constexpr char kFull = char(0xDB);   // █
constexpr char kUpper = char(0xDF);  // ▀
constexpr char kLower = char(0xDC);  // ▄
constexpr int kCellWidth = 8;

enum class Accent : uint8_t { None, Acute, Grave, Diaeresis, Circumflex, Cedilla };

struct Accented {
    uint8_t code;
    char base;
    Accent accent;
};

// ShapeOf searches from the front and takes the first match, so the order is free but a code
// should appear once.
constexpr Accented kAccented[] = {
    {130, 'e', Accent::Acute},      {136, 'e', Accent::Circumflex}, {137, 'e', Accent::Diaeresis},
    {138, 'e', Accent::Grave},      {131, 'a', Accent::Circumflex}, {132, 'a', Accent::Diaeresis},
    {133, 'a', Accent::Grave},      {134, 'a', Accent::None},       {160, 'a', Accent::Acute},
    {135, 'c', Accent::Cedilla},    {139, 'i', Accent::None},       {140, 'i', Accent::Circumflex},
    {141, 'i', Accent::Grave},      {161, 'i', Accent::Acute},      {147, 'o', Accent::None},
    {148, 'o', Accent::Diaeresis},  {149, 'o', Accent::Grave},      {162, 'o', Accent::Acute},
    {150, 'u', Accent::Circumflex}, {151, 'u', Accent::Grave},      {163, 'u', Accent::Acute},
};

struct Shape {
    uint8_t code;  // below 128
    Accent accent;
};

// Codes below 128 are their own shape. Code 130 gives 'e' with Acute; a code missing from the
// table gives nullopt.
std::optional<Shape> ShapeOf(uint8_t code) {
    if (code < 128) return Shape{code, Accent::None};
    for (const Accented& a : kAccented)
        if (a.code == code) return Shape{uint8_t(a.base), a.accent};
    return std::nullopt;
}

// Columns within the cell's top row. The spans point to static arrays, so they stay valid after
// the return. Cedilla has none here because DrawAccent places it itself.
std::span<const int> AccentColumns(Accent accent) {
    static constexpr int kAcute[] = {0, 1, 2};
    static constexpr int kGrave[] = {3, 4, 5};
    static constexpr int kDiaeresis[] = {0, 1, 4, 5};
    static constexpr int kCircumflex[] = {1, 2, 3, 4};
    switch (accent) {
        case Accent::Acute:
            return kAcute;
        case Accent::Grave:
            return kGrave;
        case Accent::Diaeresis:
            return kDiaeresis;
        case Accent::Circumflex:
            return kCircumflex;
        case Accent::None:
        case Accent::Cedilla:
            return {};
    }
    return {};
}

// Bit 7 is the leftmost pixel: a row byte of 0x81 lights x 0 and x 7.
bool Pixel(const RomGlyph& glyph, int row, int x) {
    return (glyph[size_t(row)] >> (7 - x)) & 1;
}

// Holds a reference, so copies passed by value still write to the same area, which must outlive
// them. Nothing is range-checked here: row 7, column 72, x 7 is byte 646 of 648.
class Cell {
  public:
    Cell(std::string& area, int column) : area_(area), column_(column) {}
    char& at(int row, int x) { return area_[size_t(row * kBigLetterRowBytes + column_ + x)]; }

  private:
    std::string& area_;
    int column_;
};

void DrawLarge(Cell cell, const RomGlyph& glyph) {
    for (int row = 0; row < kBigLetterRows; ++row)
        for (int x = 0; x < kCellWidth; ++x) cell.at(row, x) = Pixel(glyph, row, x) ? kFull : ' ';
}

void DrawMedium(Cell cell, const RomGlyph& glyph) {
    // Indexed by the upper pixel, then the lower one: upper set and lower clear is [1][0], the
    // upper half block.
    static constexpr char kHalves[2][2] = {{' ', kLower}, {kUpper, kFull}};
    for (int row = 0; row < kBigLetterRows / 2; ++row)
        for (int x = 0; x < kCellWidth - 1; ++x)
            cell.at(row, x) = kHalves[Pixel(glyph, 2 * row, x)][Pixel(glyph, 2 * row + 1, x)];
}

// In the medium size a mark replaces the whole character, including the lower pixel row it stood
// for.
void DrawAccent(Cell cell, Accent accent, BigLetterSize size) {
    if (accent == Accent::Cedilla) {
        const int lastRow =
            size == BigLetterSize::Large ? kBigLetterRows - 1 : kBigLetterRows / 2 - 1;
        cell.at(lastRow, 3) = cell.at(lastRow, 4) = kFull;
        return;
    }
    const char mark = size == BigLetterSize::Large ? kFull : kUpper;
    for (const int x : AccentColumns(accent)) cell.at(0, x) = mark;
}

}  // namespace

void DrawBigLetters(std::string& area, std::string_view text, BigLetterSize size,
                    const RomGlyphs& glyphs) {
    // Cell::at relies on this exact size to stay inside the string.
    if (area.size() != kBigLetterAreaSize) return;
    for (size_t k = 0; k < text.size() && k < size_t(kBigLetterMaxText); ++k) {
        // The cast keeps codes from 128 up from turning negative where char is signed.
        const std::optional<Shape> shape = ShapeOf(uint8_t(text[k]));
        if (!shape) continue;
        const Cell cell(area, int(k) * kCellWidth);
        const RomGlyph& glyph = glyphs[shape->code];
        if (size == BigLetterSize::Large) {
            DrawLarge(cell, glyph);
        } else {
            DrawMedium(cell, glyph);
        }
        DrawAccent(cell, shape->accent, size);
    }
}

}  // namespace vx
