#include <gtest/gtest.h>

#include "toolkit/draw_buffer.h"
#include "toolkit/group.h"
#include "toolkit/palette.h"

namespace vx {
namespace {

struct Root : Group {
    Root() : Group(Rect(0, 0, 80, 25)) {}
    const Palette& getPalette() const override { return DefaultAppPalette(ScreenKind::Color); }
};

struct Paletted : Group {
    Paletted(Palette p) : Group(Rect(0, 0, 10, 10)), palette(std::move(p)) {}
    const Palette& getPalette() const override { return palette; }
    Palette palette;
};

TEST(Palette, IndexesMapThroughEachOwnerUpToTheApplication) {
    Root root;
    auto* window = new Paletted(WindowPalette(wpGrayWindow));  // 24..31
    auto* inner = new Paletted(Palette{0x02, 0x06, 0x09});
    auto* plain = new View(Rect(0, 0, 1, 1));  // no palette: passes through
    root.insert(window);
    window->insert(inner);
    inner->insert(plain);

    struct Case {
        const View* view;
        uint8_t index;
        uint8_t attr;
    };
    const Case cases[] = {
        {&root, 1, 0x71},   // desktop
        {&root, 87, 0x5E},  // the last entry
        {&root, 88, 0xCF},  // beyond the application's palette
        {&root, 15, 0xCF},  // an entry of 0
        {window, 1, 0x70},  // gray window passive frame = application 24
        {window, 2, 0x7F},  // active frame = 25
        {window, 9, 0xCF},  // beyond the window's 8
        {inner, 1, 0x7F},   // inner 1 -> window 2 -> application 25
        {inner, 3, 0xCF},   // inner 3 -> window 9: out of range
        {plain, 2, 0x70},   // passes to inner 2 -> window 6 -> application 29
        {plain, 0, 0xCF},   // index 0
    };
    for (const Case& c : cases) EXPECT_EQ(c.view->mapColor(c.index), c.attr) << int(c.index);
    EXPECT_EQ(plain->getColor(0x0102), 0x7F70);
}

TEST(Palette, StandardPalettesHaveTheirSizes) {
    for (ScreenKind kind : {ScreenKind::Color, ScreenKind::BlackWhite, ScreenKind::Mono})
        EXPECT_EQ(DefaultAppPalette(kind).size(), kAppPaletteSize);
    EXPECT_EQ(DefaultAppPalette(ScreenKind::Mono)[1], 0x70);
    EXPECT_EQ(GrayDialogPalette().size(), 32);
    EXPECT_EQ(GrayDialogPalette()[1], 32);
    EXPECT_EQ(GrayDialogPalette()[32], 63);
    EXPECT_EQ(WindowPalette(wpCyanWindow)[1], 16);
    Palette p{1, 2};
    p.set(3, 9);  // out of range: ignored
    p.set(2, 7);
    EXPECT_EQ(p, (Palette{1, 7}));
    EXPECT_EQ(p[0], 0);
}

TEST(DrawBuffer, TwoColourWriterSwitchesOnTildeAndCutsAtTheEnd) {
    DrawBuffer b(8);
    EXPECT_EQ(b.moveCStr(1, "~F~ichier", 0x7470), 7);
    EXPECT_EQ(b.at(1).ch, 'F');
    EXPECT_EQ(b.at(1).attr, 0x74);
    EXPECT_EQ(b.at(2).ch, 'i');
    EXPECT_EQ(b.at(2).attr, 0x70);
    EXPECT_EQ(b.moveStr(6, "abc", 0x1F), 2);  // cut at the buffer's end
    EXPECT_EQ(b.at(7).ch, 'b');
    b.moveChar(0, 0, 0x20, 2);  // attribute only
    EXPECT_EQ(b.at(1).ch, 'F');
    EXPECT_EQ(b.at(1).attr, 0x20);
    b.moveChar(-3, 'x', 0, 4);  // starts before the buffer
    EXPECT_EQ(b.at(0).ch, 'x');
    EXPECT_EQ(b.at(1).ch, 'F');
    EXPECT_EQ(CStrLen("~F~ichier"), 7);
    EXPECT_EQ(CStrLen("~~"), 0);
}

}  // namespace
}  // namespace vx
