// List viewers and list boxes: columns, the scroll bar, keys, clicks, hooks.
#include "toolkit/list_viewer.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/list_box.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

using testing::ControlScreen;
using testing::Cells;

std::vector<std::string> Numbers(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) items.push_back("item" + std::to_string(i));
    return items;
}

// Odd items drawn as selected; every focus change recorded.
class MarkingList : public ListBox {
  public:
    using ListBox::ListBox;
    bool isSelected(int item) const override { return item % 2 == 1; }
    void focusItem(int item) override {
        ListBox::focusItem(item);
        seen.push_back(focused);
    }
    void selectItem(int item) override {
        chosen = item;
        ListBox::selectItem(item);
    }
    std::vector<int> seen;
    int chosen = -1;
};

TEST_F(ControlScreen, TwoColumnsWithAHorizontalPagingBar) {
    auto* bar = add(new ScrollBar(Rect(2, 6, 22, 7)));
    auto* list = add(new MarkingList(Rect(2, 2, 22, 6), 2, bar));
    list->newList(Numbers(20));
    std::vector<std::string> screen;
    console.key(kb::Right).key(kb::Right);  // a column is four items
    capture(screen);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(list->focused, 8);
    EXPECT_EQ(bar->value, 8);
    EXPECT_EQ(bar->pgStep, 8);
    EXPECT_EQ(bar->arStep, 4);
    // The focused item's page: items 4-11 in two columns with a divider.
    EXPECT_EQ(Cells(screen[3], 2, 22), " item4   │ item8    ");
    EXPECT_EQ(Cells(screen[7], 2, 3), "◄");
    // Selected colour (dialog entry 28) for odd items not focused; focused 27.
    EXPECT_EQ(console.attrAt(3, 4), 0x3E);
    EXPECT_EQ(console.attrAt(13, 3), 0x2F);
}

TEST_F(ControlScreen, VerticalBarKeysClicksAndSpace) {
    auto* bar = add(new ScrollBar(Rect(22, 2, 23, 6)));
    auto* list = add(new MarkingList(Rect(2, 2, 22, 6), 1, bar));
    list->newList(Numbers(10));
    console.key(kb::PgDn).key(kb::Down);
    console.then([&] { EXPECT_EQ(list->focused, 5); });
    console.click(4, 3 + 1);  // second visible row
    console.key(kb::Space);
    console.key(kb::CtrlPgDn);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(list->chosen, 3);
    EXPECT_EQ(list->focused, 9);
    EXPECT_EQ(bar->value, 9);
    EXPECT_EQ(list->topItem, 6);
    // Moving the bar moves the focus.
    bar->setValue(2);
    EXPECT_EQ(list->focused, 2);
    EXPECT_EQ(list->seen.back(), 2);
}

TEST_F(ControlScreen, ReplacingTheListGoesBackToTheTop) {
    auto* list = add(new ListBox(Rect(2, 2, 22, 6), 1, nullptr));
    list->newList(Numbers(30));
    list->focusItem(25);
    list->newList(Numbers(3));
    EXPECT_EQ(list->range, 3);
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(list->topItem, 0);
    EXPECT_EQ(std::get<int>(list->getData()), 0);
    list->setData(2);
    EXPECT_EQ(list->focused, 2);
}

TEST_F(ControlScreen, DoubleClickSelectsTheItem) {
    auto* list = add(new MarkingList(Rect(2, 2, 22, 6), 1, nullptr));
    list->newList(Numbers(5));
    console.doubleClick(4, 5).key(kb::Esc);
    run();
    EXPECT_EQ(list->chosen, 2);
}

}  // namespace
}  // namespace vx
