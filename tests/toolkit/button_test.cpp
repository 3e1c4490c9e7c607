/*
 * Scripts mouse and keyboard input for a dialog and checks what its buttons draw, send and return.
 * Each test adds its views and queues input on the console, and run() then plays that input and
 * gives back the command that closed the dialog.
 */
#include "toolkit/button.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::ControlScreen;
using testing::Cells;

// Sees the broadcasts the calculator's buttons send.
struct BroadcastSpy : View {
    BroadcastSpy() : View(Rect(0, 0, 0, 0)) {}
    // Clearing the event marks the broadcast as handled. Other commands pass untouched, so `from`
    // stays null until a button sends 103.
    void handleEvent(Event& e) override {
        if (e.what == evBroadcast && e.message.command == 103) {
            from = static_cast<Button*>(e.message.infoPtr);
            clearEvent(e);
        }
    }
    Button* from = nullptr;
};

TEST_F(ControlScreen, ButtonDrawsFaceCaptionAndShadow) {
    add(new Button(Rect(2, 2, 12, 4), "~O~K", cmOK, bfDefault));
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    run();
    // Dialog at screen (0, 1): the button's rows are screen rows 3 and 4.
    EXPECT_EQ(Cells(screen[3], 2, 12), "   OK    ▄");
    // The shadow row starts one column in, so nine half blocks follow one blank in the ten
    // columns.
    EXPECT_EQ(Cells(screen[4], 2, 12), " ▀▀▀▀▀▀▀▀▀");
}

TEST_F(ControlScreen, BroadcastingButtonThatNeverTakesTheFocus) {
    auto* spy = add(new BroadcastSpy);
    auto* seven = add(new Button(Rect(2, 2, 7, 4), "~7~", 103, bfBroadcast | bfNotSelectable));
    auto* other = add(new Button(Rect(10, 2, 20, 4), "~O~K", cmOK));
    // Screen (3, 3) is dialog row 2, inside the button's columns 2 to 6.
    console.click(3, 3);
    console.then([&] { EXPECT_EQ(spy->from, seven); });
    console.key(kb::Esc);
    EXPECT_EQ(run(), cmCancel);
    EXPECT_FALSE(seven->getState(sfSelected));
    EXPECT_TRUE(other->getState(sfSelected));
    // A plain key that is the hot key presses it too (post-process).
    spy->from = nullptr;
    console.type("7").key(kb::Esc);
    run();
    EXPECT_EQ(spy->from, seven);
}

TEST_F(ControlScreen, ClickReleasedOutsideDoesNotPress) {
    add(new Button(Rect(2, 2, 12, 4), "~O~K", cmOK));
    // The Esc is needed to end run(), since the release outside gives no command.
    console.mouseDown(4, 3).mouseMove(30, 10).mouseUp(30, 10).key(kb::Esc);
    EXPECT_EQ(run(), cmCancel);
    console.click(4, 3);
    EXPECT_EQ(run(), cmOK);
}

}  // namespace
}  // namespace vx
