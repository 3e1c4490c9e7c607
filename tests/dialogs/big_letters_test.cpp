// Block letters drawn from ROM shapes: the two fonts, the accents, the codes
// without a shape and the ten-character limit, on shapes made here.
#include "dialogs/big_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "big_letter_glyphs.h"

namespace vx {
namespace {

using testing::TestGlyphs;

// The rows of the area's cell k, `width` columns, with the CP437 block
// characters shown as # (full), ' (upper half) and , (lower half).
std::vector<std::string> CellRows(const std::string& area, int k, int rows, int width = 8) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string row = area.substr(size_t(r * kBigLetterRowBytes + 8 * k), size_t(width));
        for (char& c : row) {
            if (c == char(0xDB)) c = '#';
            if (c == char(0xDF)) c = '\'';
            if (c == char(0xDC)) c = ',';
        }
        out.push_back(row);
    }
    return out;
}

std::string Drawn(std::string_view text, BigLetterSize size) {
    std::string area(kBigLetterAreaSize, ' ');
    DrawBigLetters(area, text, size, TestGlyphs());
    return area;
}

TEST(BigLetters, LargeFontDrawsOnePixelACell) {
    const std::vector<std::string> a = {"  ##    ", " #  #   ", "#    #  ", "######  ",
                                        "#    #  ", "#    #  ", "#    #  ", "        "};
    EXPECT_EQ(CellRows(Drawn("A", BigLetterSize::Large), 0, 8), a);
    EXPECT_EQ(CellRows(Drawn("BA", BigLetterSize::Large), 1, 8), a) << "the second cell";
}

TEST(BigLetters, MediumFontPairsPixelRowsInHalfBlocksAndDropsTheEighthColumn) {
    // Rows 0-1 of the test A: "  ##    " over " #  #   "; the eighth
    // pixel column of the test B is set and must not show.
    const std::vector<std::string> a = {" ,'',  ", "#,,,,# ", "#    # ", "'    ' "};
    EXPECT_EQ(CellRows(Drawn("A", BigLetterSize::Medium), 0, 4, 7), a);
    const std::string b = Drawn("B", BigLetterSize::Medium);
    EXPECT_EQ(b[7], ' ');
    for (int row = 4; row < kBigLetterRows; ++row)
        EXPECT_EQ(b.substr(size_t(row * kBigLetterRowBytes), 80), std::string(80, ' ')) << row;
}

TEST(BigLetters, AccentsMarkTheTopRowOfTheBaseLetterAndTheCedillaItsLast) {
    struct Case {
        uint8_t code;
        BigLetterSize size;
        std::string topRow;  // of the cell, 8 columns large, 7 medium
        int lastRow;
        std::string lastRowText;
    };
    // The base letters are the test 'e' (two corner pixels over a full
    // square), 'a' (full) and 'c' (blank).
    const Case cases[] = {
        {0x82, BigLetterSize::Large, "###    #", 7, "########"},  // é acute 0-2
        {0x8A, BigLetterSize::Large, "#  ### #", 7, "########"},  // è grave 3-5
        {0x89, BigLetterSize::Large, "##  ## #", 7, "########"},  // ë diaeresis 0, 1, 4, 5
        {0x88, BigLetterSize::Large, "#####  #", 7, "########"},  // ê circumflex 1-4
        {0x82, BigLetterSize::Medium, "''',,,,", 3, "#######"},   // é: the marks are upper halves
        {0x87, BigLetterSize::Large, "        ", 7, "   ##   "},  // ç cedilla
        {0x87, BigLetterSize::Medium, "       ", 3, "   ##  "},   // ç: last row of four
        {0x86, BigLetterSize::Large, "########", 7, "########"},  // å: the a, no mark
    };
    for (const Case& c : cases) {
        const int width = c.size == BigLetterSize::Large ? 8 : 7;
        const int rows = c.size == BigLetterSize::Large ? 8 : 4;
        const std::vector<std::string> cell =
            CellRows(Drawn(std::string(1, char(c.code)), c.size), 0, rows, width);
        EXPECT_EQ(cell[0], c.topRow) << int(c.code);
        EXPECT_EQ(cell[size_t(c.lastRow)], c.lastRowText) << int(c.code);
    }
}

TEST(BigLetters, CodesWithoutAShapeStayBlankAndTenCharactersAreDrawn) {
    const std::string blank(kBigLetterAreaSize, ' ');
    for (const uint8_t code : {0x81 /* ü */, 0x80 /* Ç */, 0xDB, 0xFF})
        EXPECT_EQ(Drawn(std::string(1, char(code)), BigLetterSize::Large), blank) << int(code);

    const std::string eleven = Drawn("AAAAAAAAAAA", BigLetterSize::Large);
    EXPECT_EQ(CellRows(eleven, 9, 8), CellRows(Drawn("A", BigLetterSize::Large), 0, 8));
    EXPECT_EQ(eleven[80], ' ') << "the eleventh character is not drawn";

    std::string wrongSize(10, ' ');
    DrawBigLetters(wrongSize, "A", BigLetterSize::Large, TestGlyphs());
    EXPECT_EQ(wrongSize, std::string(10, ' '));
}

}  // namespace
}  // namespace vx
