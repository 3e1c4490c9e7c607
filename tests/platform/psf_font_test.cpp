// The console-font reader on tiny fonts built here byte by byte, in both
// formats, and on damaged ones; then the ROM shapes taken from a font.
#include "platform/psf_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rom_font.h"

namespace vx {
namespace {

// One glyph: eight rows of the same byte, so that each glyph is told apart
// by its first row.
std::string Rows(uint8_t row, int height) {
    return std::string(size_t(height), char(row));
}

void Put16(std::string& out, uint16_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}

// A PSF1 font of 256 glyphs, glyph g drawn with rows of byte g; the table
// gives glyph 65 for 'A' and U+0391 (a sequence after it), glyph 1 for ☺,
// glyph 200 for 'B', every other glyph nothing.
std::string Psf1Font(uint8_t mode = 0x02, int height = 8) {
    std::string font = {0x36, 0x04, char(mode), char(height)};
    for (int g = 0; g < 256; ++g) font += Rows(uint8_t(g), height);
    for (int g = 0; g < 256; ++g) {
        if (g == 65) {
            Put16(font, 'A');
            Put16(font, 0x0391);
            Put16(font, 0xFFFE);
            Put16(font, 'E');  // a sequence: E and a combining mark
            Put16(font, 0x0301);
        }
        if (g == 1) Put16(font, 0x263A);
        if (g == 200) Put16(font, 'B');
        Put16(font, 0xFFFF);
    }
    return font;
}

// A PSF2 font of `count` glyphs of width 8 and height 8 with a header of
// `headerSize` bytes; glyph 3 is 'é' and ♥ (UTF-8), glyph 2 'A', glyph 0
// has a sequence only.
std::string Psf2Font(uint32_t count = 4, uint32_t headerSize = 32, uint32_t flags = 1,
                     uint32_t width = 8, uint32_t height = 8) {
    std::string font = {char(0x72), char(0xB5), 0x4A, char(0x86)};
    const uint32_t glyphBytes = (width + 7) / 8 * height;
    for (uint32_t v : {0u, headerSize, flags, count, glyphBytes, height, width}) Put32(font, v);
    font.resize(headerSize, '\0');
    for (uint32_t g = 0; g < count; ++g) font += Rows(uint8_t(0x10 + g), int(glyphBytes));
    font +=
        "\xFE"
        "e\xCC\x81"
        "\xFF";                          // glyph 0: the sequence e + U+0301 only
    font += "\xFF";                      // glyph 1: nothing
    font += "A\xFF";                     // glyph 2
    font += "\xC3\xA9\xE2\x99\xA5\xFF";  // glyph 3: é ♥
    return font;
}

TEST(PsfFont, BothFormatsGiveTheirGlyphsThroughTheUnicodeTable) {
    const PsfRead psf1 = ReadPsfFont(Psf1Font());
    ASSERT_TRUE(psf1.font) << PsfErrorText(psf1.error);
    EXPECT_EQ(psf1.font->width, 8);
    EXPECT_EQ(psf1.font->height, 8);
    EXPECT_EQ(psf1.font->glyphCount, 256);
    EXPECT_EQ(psf1.font->GlyphFor('A'), 65);
    EXPECT_EQ(psf1.font->GlyphFor(0x0391), 65);
    EXPECT_EQ(psf1.font->GlyphFor(0x263A), 1);
    EXPECT_EQ(psf1.font->GlyphFor('B'), 200);
    EXPECT_EQ(psf1.font->GlyphFor('E'), std::nullopt) << "a sequence names no single character";
    EXPECT_EQ(psf1.font->Glyph(200).size(), 8u);
    EXPECT_EQ(psf1.font->Glyph(200)[7], 200);
    EXPECT_TRUE(psf1.font->Glyph(256).empty());

    const PsfRead psf1Of512 = ReadPsfFont(Psf1Font(0x03) + std::string(256 * 8, '\0'));
    ASSERT_TRUE(psf1Of512.font);
    EXPECT_EQ(psf1Of512.font->glyphCount, 512);

    const PsfRead psf2 = ReadPsfFont(Psf2Font(4, 40));
    ASSERT_TRUE(psf2.font) << PsfErrorText(psf2.error);
    EXPECT_EQ(psf2.font->glyphCount, 4);
    EXPECT_EQ(psf2.font->GlyphFor(U'é'), 3);
    EXPECT_EQ(psf2.font->GlyphFor(U'\u2665'), 3);
    EXPECT_EQ(psf2.font->GlyphFor('A'), 2);
    EXPECT_EQ(psf2.font->GlyphFor('e'), std::nullopt);
    EXPECT_EQ(psf2.font->Glyph(3)[0], 0x13) << "glyphs start after the header's own size";
}

TEST(PsfFont, DamagedFontsAreRefusedWithTheirReason) {
    std::string cutGlyphs = Psf1Font();
    cutGlyphs.resize(4 + 255 * 8);
    struct Case {
        const char* name;
        std::string bytes;
        PsfError error;
    };
    const Case cases[] = {
        {"empty", "", PsfError::NotPsf},
        {"other magic", "GIF89a....", PsfError::NotPsf},
        {"PSF1 header cut", std::string("\x36\x04\x02", 3), PsfError::BadHeader},
        {"PSF1 of height 0", Psf1Font(0x02, 0), PsfError::BadHeader},
        {"PSF1 glyphs cut", cutGlyphs, PsfError::Truncated},
        {"PSF1 without table", Psf1Font(0x00), PsfError::NoUnicodeTable},
        {"PSF2 header cut", Psf2Font().substr(0, 31), PsfError::BadHeader},
        {"PSF2 header size below 32", Psf2Font(4, 32).replace(8, 1, 1, '\x10'),
         PsfError::BadHeader},
        {"PSF2 header past the end", Psf2Font(4, 32).replace(8, 4, "\xFF\xFF\xFF\x7F"),
         PsfError::Truncated},
        {"PSF2 of no glyph", Psf2Font(0), PsfError::BadHeader},
        {"PSF2 glyph count of 2^32-1", Psf2Font(4).replace(16, 4, "\xFF\xFF\xFF\xFF"),
         PsfError::BadHeader},
        {"PSF2 count past the end", Psf2Font(4).replace(16, 4, std::string("\x00\x01\x00\x00", 4)),
         PsfError::Truncated},
        {"PSF2 of width 0", Psf2Font(4, 32, 1, 0), PsfError::BadHeader},
        {"PSF2 glyph smaller than its rows", Psf2Font(4).replace(20, 1, "\x04"),
         PsfError::BadHeader},
        {"PSF2 without table", Psf2Font(4, 32, 0), PsfError::NoUnicodeTable},
    };
    for (const Case& c : cases) {
        const PsfRead read = ReadPsfFont(c.bytes);
        EXPECT_FALSE(read.font) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

// Every cut and every flipped byte of a valid font either reads or is
// refused; a table cut short only loses its entries.
TEST(PsfFont, CutOrFlippedFontsNeverReadPastTheirBytes) {
    for (const std::string& font : {Psf1Font(), Psf2Font()}) {
        for (size_t size = 0; size <= font.size(); ++size) {
            const PsfRead read = ReadPsfFont(std::string_view(font).substr(0, size));
            if (read.font) {
                EXPECT_EQ(read.font->bitmaps.size(), size_t(read.font->glyphCount) *
                                                         read.font->RowBytes() * read.font->height);
            }
        }
        for (size_t at = 0; at < font.size(); ++at) {
            std::string flipped = font;
            flipped[at] = char(~flipped[at]);
            (void)ReadPsfFont(flipped);
        }
    }
    const PsfRead cutTable = ReadPsfFont(Psf2Font().substr(0, Psf2Font().size() - 3));
    ASSERT_TRUE(cutTable.font);
    EXPECT_EQ(cutTable.font->GlyphFor('A'), 2);
    EXPECT_EQ(cutTable.font->GlyphFor(U'\u2665'), std::nullopt);
}

TEST(RomFont, EachCodeTakesTheGlyphOfItsCp437Character) {
    const PsfRead read = ReadPsfFont(Psf1Font());
    ASSERT_TRUE(read.font);
    const RomGlyphsMade made = MakeRomGlyphs(*read.font);
    ASSERT_TRUE(made.glyphs);
    EXPECT_EQ((*made.glyphs)['A'], RomGlyph({65, 65, 65, 65, 65, 65, 65, 65}));
    EXPECT_EQ((*made.glyphs)['B'][0], 200) << "found by the table, not by position";
    EXPECT_EQ((*made.glyphs)[0x01][0], 1) << "code 1 is the glyph ☺";
    EXPECT_EQ((*made.glyphs)['C'], RomGlyph{}) << "a character the font lacks stays blank";
    EXPECT_EQ(made.missing.size(), 128u - 3u);
    EXPECT_EQ(made.missing.front(), 0);

    const PsfRead tall = ReadPsfFont(Psf1Font(0x02, 16));
    ASSERT_TRUE(tall.font);
    EXPECT_FALSE(MakeRomGlyphs(*tall.font).glyphs) << "only an 8 x 8 font has the ROM's shapes";
}

}  // namespace
}  // namespace vx
