/*
 * Checks static text twice: by calling the wrapping function directly and comparing its rows, then
 * by drawing views in a dialog and reading back the captured screen cells, where centring shows up
 * as padding.
 */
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
    // Only the row texts are compared here; the centred flag is checked separately below.
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        for (const WrappedRow& r : WrapStaticText(c.text, c.width, c.rows)) rows.push_back(r.text);
        EXPECT_EQ(rows, c.expected) << c.text;
    }
    const auto centred = WrapStaticText("\x03titre\r\ntexte", 20, 5);
    // Stops the test on a wrong count, since both rows are indexed next.
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_TRUE(centred[0].centred);
    EXPECT_FALSE(centred[1].centred);  // the mark lasts to the end of its line
}

// The mark centres the rest of its line; in mid-line it starts no row.
TEST_F(ControlScreen, CentredLinesAreDrawnInTheMiddle) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    // Rows are 20 cells wide: "Titre" leaves 15 spare, 7 before and 8 after.
    const Case cases[] = {
        {"\x03Titre\r\nTexte", {"       Titre        ", "Texte               "}},
        {"Date\r\navec \x03un centrage\r\nfin",
         {"Date                ", "  avec un centrage  ", "fin                 "}},
    };
    for (const Case& c : cases) {
        auto* text = add(new StaticText(Rect(2, 2, 22, 2 + int(c.rows.size())), c.text));
        std::vector<std::string> screen;
        capture(screen);
        console.key(kb::Esc);
        run();
        // The dialog is shared by the cases, so each view goes before the next takes its place.
        dialog->destroy(text);
        // View row 2 is read at screen row 3, while columns coincide.
        for (std::size_t y = 0; y < c.rows.size(); ++y)
            EXPECT_EQ(Cells(screen[3 + y], 2, 22), c.rows[y]) << c.text;
    }
}

}  // namespace
}  // namespace vx
