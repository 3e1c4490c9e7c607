/*
 * Feeds keys and pastes to an input line inside a dialog and compares the stored text, the drawn
 * cells and the cursor. Input is queued first and handled in run(), with an Esc at its end to
 * close the dialog; the same line is reused from run to run, so a test resets its text in between.
 */
#include "toolkit/input_line.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/input_event.h"
#include "platform/keys.h"
#include "toolkit/masked_input_line.h"

namespace vx {
namespace {

using testing::Cells;
using testing::ControlScreen;

class InputLineScreen : public ControlScreen {
  protected:
    InputLine* line = add(new InputLine(Rect(2, 2, 12, 3), 20));  // eight characters show
};

TEST_F(InputLineScreen, EditingKeysInsertAndOverwrite) {
    struct Case {
        std::string start;
        std::vector<uint16_t> keys;
        std::string typed;
        std::string result;
    };
    const Case cases[] = {
        {"", {}, "abc", "abc"},
        {"abc", {}, "x", "x"},  // the loaded text is selected: typing replaces it
        {"abc", {kb::End, kb::Left, kb::Back}, "", "ac"},
        {"abc", {kb::Home, kb::Del}, "", "bc"},
        {"abc", {kb::Home, kb::Ins}, "XY", "XYc"},  // overwrite
        {"abc", {kb::End, kb::CtrlY}, "z", "z"},
    };
    for (const Case& c : cases) {
        line->setText(c.start);
        for (uint16_t k : c.keys) console.key(k);
        console.type(c.typed).key(kb::Esc);
        run();
        EXPECT_EQ(line->data, c.result) << c.start << " -> " << c.typed;
        // Overwrite mode belongs to the line and survives the run; left on, it would spoil the
        // following cases, so a second Ins switches it off.
        if (line->overwrite()) {
            console.key(kb::Ins).key(kb::Esc);
            run();
        }
    }
}

TEST_F(InputLineScreen, MaxLengthShiftSelectionAndPaste) {
    line->maxLen = 5;
    line->setText("");
    console.type("abcdefg");
    console.key(kb::Home).key(kb::Right, kShiftLeft).key(kb::Right, kShiftLeft).type("Z");
    // "Zcde" leaves room for one character, so the 1 goes in behind Z and the 2 is dropped.
    console.paste("12\r\n");
    console.key(kb::Esc);
    run();
    // Cut at five; Shift+Right selected "ab", Z replaced it, the paste filled up.
    EXPECT_EQ(line->data, "Z1cde");
    line->setText("");
    console.paste("un\r\ndeux\n").key(kb::Esc);
    // Setting this after queuing the paste still works, since nothing is handled before run(). The
    // inner line break becomes a space and the final one disappears.
    line->maxLen = 20;
    run();
    EXPECT_EQ(line->data, "un deux");
}

TEST_F(InputLineScreen, ScrollsWithArrowMarks) {
    std::vector<std::string> atEnd, atStart;
    line->setText("");
    console.type("0123456789ABC");
    capture(atEnd);
    console.key(kb::Home);
    capture(atStart);
    console.key(kb::Esc);
    run();
    // Screen row 3; the line covers columns 2-11, text from column 3.
    EXPECT_EQ(Cells(atEnd[3], 2, 12), "◄56789ABC ");
    EXPECT_EQ(Cells(atStart[3], 2, 12), " 01234567►");
}

// A text that fits shows whole, without a mark, the cursor after it.
TEST_F(InputLineScreen, ATextThatFitsShowsWhole) {
    struct Case {
        std::string typed;
        std::string shown;
        int cursorX;
    };
    // The cursor column is 3 plus the length: 3 + 3 = 6, and 3 + 8 = 11, the line's last column.
    const Case cases[] = {{"123", " 123      ", 6}, {"01234567", " 01234567 ", 11}};
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        int cursorX = -1;
        line->setText("");
        console.type(c.typed).then([&] {
            rows = console.rows();
            cursorX = console.frame().cursor.x;
        });
        console.key(kb::Esc);
        run();
        // Stops the test before rows[3] is read if the capturing step never ran.
        ASSERT_GT(rows.size(), 3u);
        EXPECT_EQ(Cells(rows[3], 2, 12), c.shown) << c.typed;
        EXPECT_EQ(cursorX, c.cursorX) << c.typed;
    }
}

TEST_F(ControlScreen, MaskedLineShowsStarsAndKeepsTheText) {
    auto* secret = add(new MaskedInputLine(Rect(2, 2, 12, 3), 20));
    std::vector<std::string> screen;
    console.type("pw1");
    capture(screen);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(secret->data, "pw1");
    EXPECT_EQ(Cells(screen[3], 2, 12), " ***      ");
}

}  // namespace
}  // namespace vx
