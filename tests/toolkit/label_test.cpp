#include "toolkit/label.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/input_line.h"

namespace vx {
namespace {

using testing::ControlScreen;

TEST_F(ControlScreen, LabelHotKeyAndClickFocusTheLinkedControl) {
    auto* first = add(new InputLine(Rect(10, 2, 30, 3), 20));
    auto* second = add(new InputLine(Rect(10, 4, 30, 5), 20));
    add(new Label(Rect(2, 4, 9, 5), "~S~econd", second));
    std::vector<std::string> attrs;
    console.key(kb::AltLetter('S'));
    console.then([&] { attrs.push_back(console.attrRow(5)); });
    console.type("x").click(3, 2 + 1).key(kb::Esc);
    run();
    EXPECT_EQ(second->data, "x");
    EXPECT_TRUE(first->getState(sfSelected) || second->getState(sfSelected));
    // Lit while its control has the focus: white text, yellow hot key.
    ASSERT_EQ(attrs.size(), 1u);
    // A cell takes two hex digits, so column 3 starts at 6: 7E is the hot S, 7F the e after it.
    EXPECT_EQ(attrs[0].substr(3 * 2, 4), "7E7F");
}

// A dialog that hides a control for one of its forms keeps its caption's
// hot key: the focus must not go to what cannot be seen.
TEST_F(ControlScreen, LabelOfAHiddenControlLeavesTheFocus) {
    auto* first = add(new InputLine(Rect(10, 2, 30, 3), 20));
    auto* hidden = add(new InputLine(Rect(10, 4, 30, 5), 20));
    add(new Label(Rect(2, 4, 9, 5), "~S~econd", hidden));
    hidden->hide();
    first->select();
    console.key(kb::AltLetter('S')).type("x").key(kb::Esc);
    run();
    EXPECT_EQ(hidden->data, "");
    EXPECT_EQ(first->data, "x");
}

TEST(LabelWidth, CaptionLengthIgnoresTheMarks) {
    EXPECT_EQ(CStrLen("~N~om"), 3);
    EXPECT_EQ(CStrLen("Entrez le ~m~ot"), 13);
}

}  // namespace
}  // namespace vx
