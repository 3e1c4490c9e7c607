#include "toolkit/static_text.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::Cells;
using testing::ControlScreen;

TEST(StaticTextWrap, WordsBreaksCentringAndTheBottomCut) {
    struct Case {
        std::string text;
        int width, rows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"un deux trois quatre", 9, 5, {"un deux", "trois", "quatre"}},
        {"abcdefghijkl mn", 5, 5, {"abcde", "fghij", "kl mn"}},  // a long word is cut
        {"ligne\r\nsuite\rfin", 10, 5, {"ligne", "suite", "fin"}},
        {"un deux trois quatre", 9, 2, {"un deux", "trois"}},  // nothing scrolls
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        for (const WrappedRow& r : WrapStaticText(c.text, c.width, c.rows)) rows.push_back(r.text);
        EXPECT_EQ(rows, c.expected) << c.text;
    }
    const auto centred = WrapStaticText("\x03titre\r\ntexte", 20, 5);
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_TRUE(centred[0].centred);
    EXPECT_FALSE(centred[1].centred);  // the mark lasts to the end of its line
}

TEST_F(ControlScreen, CentredLineIsDrawnInTheMiddle) {
    add(new StaticText(Rect(2, 2, 22, 4), "\x03Titre\r\nTexte"));
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(Cells(screen[3], 2, 22), "       Titre        ");
    EXPECT_EQ(Cells(screen[4], 2, 22), "Texte               ");
}

// A mark in mid-line starts no row: it centres the row it falls in.
TEST_F(ControlScreen, AMarkInMidLineCentresItsRowWithoutBreakingIt) {
    add(new StaticText(Rect(2, 2, 22, 5), "Date\r\navec \x03un centrage\r\nfin"));
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(Cells(screen[3], 2, 22), "Date                ");
    EXPECT_EQ(Cells(screen[4], 2, 22), "  avec un centrage  ");
    EXPECT_EQ(Cells(screen[5], 2, 22), "fin                 ");
}

}  // namespace
}  // namespace vx
