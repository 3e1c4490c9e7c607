/*
 * Drives a scroll bar with clicks, keys and direct calls, and checks its value, its notices to the
 * owner and its drawing. Input is queued on the console first and takes effect in run(), so the
 * checks on its results follow that call. A listener view in the same owner collects the value at
 * each notice.
 */
#include "toolkit/scroll_bar.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/input_line.h"

namespace vx {
namespace {

using testing::ControlScreen;
using testing::Cells;

// Counts the owner's notices from one bar.
struct Listener : View {
    // The bar is taken by reference to the pointer because the listener is created first, while
    // the test's pointer is still null.
    explicit Listener(ScrollBar*& bar) : View(Rect(0, 0, 0, 0)), bar(bar) {}
    void handleEvent(Event& e) override {
        // Comparing infoPtr with the bar leaves out notices sent by other bars.
        if (e.what == evBroadcast && e.message.command == cmScrollBarChanged &&
            e.message.infoPtr == bar)
            values.push_back(bar->value);
    }
    ScrollBar*& bar;
    std::vector<int> values;
};

TEST_F(ControlScreen, ArrowsPagesAndTheOwnersNotice) {
    ScrollBar* bar = nullptr;
    auto* listener = add(new Listener(bar));
    bar = add(new ScrollBar(Rect(30, 2, 31, 12)));  // ten rows: arrows at rows 3 and 12
    bar->setParams(0, 0, 100, 10, 1);
    console.click(30, 12);  // down arrow
    console.click(30, 10);  // page area below the indicator
    console.click(30, 3);   // up arrow
    console.key(kb::Esc);
    run();
    // The arrow steps by 1 and the page by 10: 0 + 1 = 1, 1 + 10 = 11, 11 - 1 = 10.
    EXPECT_EQ(listener->values, (std::vector<int>{1, 11, 10}));
    bar->setValue(500);  // clamped
    EXPECT_EQ(bar->value, 100);
    bar->setValue(100);  // no change, no notice
    EXPECT_EQ(listener->values.back(), 100);
    EXPECT_EQ(listener->values.size(), 4u);
}

TEST_F(ControlScreen, KeyboardOptionTakesKeysBeforeTheFocusedView) {
    add(new InputLine(Rect(2, 2, 20, 3), 20));
    auto* bar = add(new ScrollBar(Rect(30, 2, 31, 12)));
    bar->setParams(0, 0, 50, 8, 1);
    bar->setKeyboard(true);
    console.key(kb::Down).key(kb::Down).key(kb::PgDn).key(kb::CtrlPgDn).key(kb::Up);
    console.key(kb::Esc);
    run();
    // Two arrows and a page of 8 give 10, CtrlPgDn jumps to the maximum of 50, and Up steps back
    // to 49.
    EXPECT_EQ(bar->value, 49);
}

TEST_F(ControlScreen, HorizontalBarDrawsItsIndicator) {
    auto* bar = add(new ScrollBar(Rect(2, 2, 12, 3)));
    // Ten cells less two arrows leave eight places, one for each value from 0 to 7.
    bar->setParams(0, 0, 7, 1, 1);
    std::vector<std::string> atStart, atEnd;
    capture(atStart);
    console.then([&] { bar->setValue(7); });
    console.pause();
    capture(atEnd);
    console.key(kb::Esc);
    run();
    EXPECT_EQ(Cells(atStart[3], 2, 12), "◄■▒▒▒▒▒▒▒►");
    EXPECT_EQ(Cells(atEnd[3], 2, 12), "◄▒▒▒▒▒▒▒■►");
}

}  // namespace
}  // namespace vx
