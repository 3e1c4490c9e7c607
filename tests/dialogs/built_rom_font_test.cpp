// The shapes the build generated from the system's console font, when it
// found one (VX_ROM_FONT): a build without one is refused at run time, which
// the big-letter box tests cover.
#include "dialogs/built_rom_font.h"

#include <gtest/gtest.h>

#include <set>

namespace vx {
namespace {

TEST(BuiltRomFont, LettersDigitsAndPcGlyphsHaveTheirOwnShapes) {
    const RomGlyphs* glyphs = BuiltRomGlyphs();
    if (!glyphs) GTEST_SKIP() << "built without a console font";
    EXPECT_EQ((*glyphs)[' '], RomGlyph{});
    EXPECT_EQ((*glyphs)[0], RomGlyph{});
    std::set<RomGlyph> shapes;
    for (const char* range : {"AZ", "az", "09"})
        for (int c = range[0]; c <= range[1]; ++c) {
            EXPECT_NE((*glyphs)[size_t(c)], RomGlyph{}) << char(c);
            shapes.insert((*glyphs)[size_t(c)]);
        }
    EXPECT_EQ(shapes.size(), 26u + 26u + 10u) << "each character its own glyph";
    for (const int code : {0x01, 0x03, 0x10, 0x11, 0x7F})  // ☺ ♥ ► ◄ ⌂
        EXPECT_NE((*glyphs)[size_t(code)], RomGlyph{}) << code;
}

}  // namespace
}  // namespace vx
