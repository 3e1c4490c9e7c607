// Check boxes and radio buttons.
#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/check_boxes.h"
#include "toolkit/radio_buttons.h"

namespace vx {
namespace {

using testing::Cells;
using testing::ControlScreen;

TEST_F(ControlScreen, CheckBoxesToggleTheirBitOnly) {
    auto* boxes = add(new CheckBoxes(Rect(2, 2, 20, 5), {"~U~n", "~D~eux", "~T~rois"}));
    // The four high bits belong to no item and must survive the toggling.
    boxes->value = 0xF000;
    std::vector<std::string> screen;
    // Space sets bit 0, two Downs reach the third box, and Space sets bit 2. The screen is
    // captured at this point, with the value at F005; Up and Space then add bit 1 and give F007.
    console.key(kb::Space).key(kb::Down).key(kb::Down).key(kb::Space);
    capture(screen);
    console.key(kb::Up).key(kb::Space).key(kb::Esc);
    run();
    EXPECT_EQ(boxes->value, 0xF000 | 0x1 | 0x2 | 0x4);
    EXPECT_EQ(Cells(screen[3], 2, 11), " [X] Un  ");
    EXPECT_EQ(Cells(screen[4], 2, 11), " [ ] Deux");
    EXPECT_EQ(Cells(screen[5], 2, 12), " [X] Trois");
}

TEST_F(ControlScreen, RadioButtonsMoveChooseHideAndReport) {
    auto* radio = add(new RadioButtons(Rect(2, 2, 20, 5), {"~A~lpha", "~B~eta", "~G~amma"}));
    radio->marker = '*';
    std::vector<int> changes;
    radio->onChange = [&](int item) { changes.push_back(item); };
    // With item 1 hidden, Down goes from item 0 straight to item 2 and onChange reports a single
    // change. The hidden row stays blank, so Gamma does not move up.
    radio->setItemVisible(1, false);
    std::vector<std::string> screen;
    console.key(kb::Down);  // skips the hidden item
    capture(screen);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(radio->value, 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(Cells(screen[3], 2, 12), " ( ) Alpha");
    EXPECT_EQ(Cells(screen[4], 2, 12), "          ");
    EXPECT_EQ(Cells(screen[5], 2, 12), " (*) Gamma");
    // The hot key of a hidden item does nothing; shown again it works.
    console.key(kb::AltLetter('B')).key(kb::Esc);
    run();
    EXPECT_EQ(radio->value, 2);
    radio->setItemVisible(1, true);
    console.key(kb::AltLetter('B')).key(kb::Esc);
    run();
    EXPECT_EQ(radio->value, 1);
}

// A dialog that hides a cluster for one of its forms: its hot keys must
// neither take the focus nor change what cannot be seen.
TEST_F(ControlScreen, AHiddenClusterTakesNoHotKey) {
    auto* shown = add(new CheckBoxes(Rect(2, 2, 20, 3), {"~U~n"}));
    auto* hidden = add(new RadioButtons(Rect(2, 4, 20, 6), {"~A~lpha", "~B~eta"}));
    hidden->hide();
    shown->select();
    console.key(kb::AltLetter('B')).key(kb::Space).key(kb::Esc);
    run();
    EXPECT_EQ(hidden->value, 0);
    EXPECT_EQ(shown->value, 1);
}

TEST_F(ControlScreen, ClustersLayOutColumnsOfTheViewsHeight) {
    // The view is two rows high, so items 0 and 1 fill the first column and item 2 starts the
    // next.
    auto* radio = add(new RadioButtons(Rect(2, 2, 40, 4), {"~U~n", "~D~eux", "~T~rois"}));
    std::vector<std::string> screen;
    capture(screen);
    // 2 is the view's left edge, 10 the column width and the last 2 the offset of the mark between
    // the parentheses. Row 3 is view row 2 plus the desktop's first screen row, 1.
    console.click(2 + 10 + 2, 3);  // the third item heads the second column
    console.key(kb::Esc);
    run();
    EXPECT_EQ(Cells(screen[3], 2, 20), " (•) Un    ( ) Tro");
    EXPECT_EQ(radio->value, 2);
}

}  // namespace
}  // namespace vx
