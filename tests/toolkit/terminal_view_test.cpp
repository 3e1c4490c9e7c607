// The scroller and its terminal pane.
#include "toolkit/terminal_view.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/input_line.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

using testing::ControlScreen;
using testing::Cells;

TEST_F(ControlScreen, TerminalShowsTheEndAndScrollsWithItsBar) {
    auto* bar = add(new ScrollBar(Rect(30, 2, 31, 6)));
    bar->setKeyboard(true);
    // The pane is linked to the vertical bar alone; the null argument stands for the horizontal
    // one.
    auto* pane = add(new TerminalView(Rect(2, 2, 30, 6), nullptr, bar));
    add(new InputLine(Rect(2, 8, 20, 9), 10));
    for (int i = 1; i <= 10; ++i) pane->write(" ligne " + std::to_string(i) + "\r\n");
    EXPECT_EQ(pane->lineCount(), 10);
    // delta.y is the index of the top line shown: 10 lines less 4 visible rows give 6. The final
    // line break adds no empty line to the count.
    EXPECT_EQ(pane->delta.y, 6);  // the last four lines show
    pane->scrollTo(0, 0);
    std::vector<std::string> top, down;
    capture(top);
    console.key(kb::Down).key(kb::Down);  // the bar takes them, the line keeps the focus
    capture(down);
    console.type("x").key(kb::Esc);
    run();
    EXPECT_EQ(Cells(top[3], 2, 11), " ligne 1 ");
    EXPECT_EQ(Cells(down[3], 2, 11), " ligne 3 ");
    EXPECT_EQ(bar->value, 2);
}

TEST(TerminalBuffer, OldestLinesGiveWayWhenFull) {
    TerminalView pane(Rect(0, 0, 20, 5), nullptr, nullptr, 64);
    // Five lines take 60 of the 64 bytes and a sixth would need 72, so the oldest is dropped for
    // each new one.
    for (int i = 0; i < 20; ++i) pane.write("0123456789\n");  // 12 bytes a line
    EXPECT_LE(pane.bytesUsed(), 64u);
    EXPECT_EQ(pane.lineCount(), 5);
    // The tab fills with blanks up to column 8, and a lone CR ends the line. The unfinished "c"
    // already counts as a line.
    pane.write("a\tb\rc");
    EXPECT_EQ(pane.line(pane.lineCount() - 2), "a       b");
    EXPECT_EQ(pane.line(pane.lineCount() - 1), "c");
    // One line longer than the whole buffer keeps its end.
    pane.clear();
    pane.write(std::string(100, 'x') + "END");
    EXPECT_LE(pane.bytesUsed(), 64u);
    EXPECT_EQ(pane.line(0).substr(pane.line(0).size() - 3), "END");
    TerminalView standard(Rect(0, 0, 20, 5), nullptr, nullptr);
    for (int i = 0; i < 4000; ++i) standard.write("0123456789\r\n");
    EXPECT_LE(standard.bytesUsed(), kTerminalBufferSize);
    // Less than one 12-byte line of room is left, which shows that no more old lines are dropped
    // than the new one needs.
    EXPECT_GT(standard.bytesUsed(), kTerminalBufferSize - 12);
}

}  // namespace
}  // namespace vx
