/*
 * Drives the calculator window by typed keys, button clicks and the copy command, and reads its
 * display back from the screen. The fixture opens the window once the base class has set up the
 * application; a test then queues input with checks in between, and app.run() plays them in that
 * order. The calculator's state carries over from one queued step to the next, which is why some
 * sequences begin with C.
 */
#include "tools/calculator_window.h"

#include "accessory_screen.h"
#include "common/shell_commands.h"
#include "platform/keys.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"

namespace vx {
namespace {

using testing::AccessoryScreen;
using testing::Cells;

// The window lies at (45, 3) of the desktop, which starts on screen row 1.
constexpr int kLeft = 45, kTop = 4;
constexpr int kDisplayRow = kTop + 2, kDisplayLeft = kLeft + 3, kDisplayWidth = 18;

struct CalculatorScreen : AccessoryScreen {
    CalculatorScreen() { OpenCalculator(app, clipboard); }
    std::string display() const {
        return Cells(console.row(kDisplayRow), kDisplayLeft, kDisplayLeft + kDisplayWidth);
    }
    // The centre of button i's face.
    void press(int i) { console.click(kLeft + 2 + (i % 4) * 5 + 2, kTop + 4 + (i / 4) * 2); }
};

TEST_F(CalculatorScreen, OpensWithItsButtonsAndZeroRightAligned) {
    console.pause().then([&] {
        EXPECT_NE(Cells(console.row(kTop), kLeft, kLeft + 24).find(" Calculette "),
                  std::string::npos);
        // The number ends one cell before the right edge: 16 spaces, the 0 and a blank fill the 18
        // cells.
        EXPECT_EQ(display(), std::string(16, ' ') + "0 ");
        // The display in the dialog's input-line colour.
        const uint8_t attr = app.getPalette()[GrayDialogPalette()[dcInputNormal]];
        // Both end cells are checked, so the colour has to cover the blanks too.
        EXPECT_EQ(console.attrAt(kDisplayLeft, kDisplayRow), attr);
        EXPECT_EQ(console.attrAt(kDisplayLeft + kDisplayWidth - 1, kDisplayRow), attr);
        const std::string firstRow = Cells(console.row(kTop + 4), kLeft + 2, kLeft + 22);
        EXPECT_NE(firstRow.find("C"), std::string::npos) << firstRow;
        EXPECT_NE(firstRow.find("←"), std::string::npos) << firstRow;
        EXPECT_NE(firstRow.find("±"), std::string::npos) << firstRow;
        // √ is button 20, in row 20 / 4 = 5 of the buttons, which is drawn at kTop + 4 + 5 * 2.
        EXPECT_NE(console.row(kTop + 14).find("√"), std::string::npos);
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(CalculatorScreen, TypedKeysWorkLeftToRight) {
    // No precedence: 12 + 7 gives 19, times 2 is 38.
    console.type("12+7*2=").then([&] { EXPECT_EQ(display(), std::string(15, ' ') + "38 "); });
    console.type("C1/3\r").then(
        [&] { EXPECT_EQ(display(), std::string(5, ' ') + "0.3333333333 "); });
    console.type("C2.5_").then([&] { EXPECT_EQ(display(), std::string(13, ' ') + "-2.5 "); });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(CalculatorScreen, ErreurOnDivisionByZeroAndRootOfANegative) {
    const std::string erreur = std::string(11, ' ') + "Erreur ";
    console.type("2/0=").then([&] { EXPECT_EQ(display(), erreur); });
    // Only C leaves the error.
    console.type("5+").then([&] { EXPECT_EQ(display(), erreur); });
    console.type("C").then([&] { EXPECT_EQ(display(), std::string(16, ' ') + "0 "); });
    // The underscore changes the sign and S takes the root, here of -4.
    console.type("4_S").then([&] { EXPECT_EQ(display(), erreur); });
    console.type("C9S").then([&] { EXPECT_EQ(display(), std::string(16, ' ') + "3 "); });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// Clicked buttons type too: 9, √, then + 1 =.
TEST_F(CalculatorScreen, ButtonsTypeTheirCharacter) {
    // Button 6 is column 2 of row 1, so the click lands on (59, 10).
    press(6);   // 9
    press(20);  // √
    console.pause().then([&] { EXPECT_EQ(display(), std::string(16, ' ') + "3 "); });
    press(19);  // +
    press(12);  // 1
    press(18);  // =
    console.pause().then([&] { EXPECT_EQ(display(), std::string(16, ' ') + "4 "); });
    press(3);  // ±
    press(1);  // ← after a result: 0
    console.pause().then([&] { EXPECT_EQ(display(), std::string(16, ' ') + "0 "); });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// The copy command puts the sign and the digits on the clipboard, with a beep.
TEST_F(CalculatorScreen, CopyPutsTheShownNumberOnTheClipboard) {
    console.type("12+26=");
    command(cmEdCopy);
    console.type("C2.5_");
    command(cmEdCopy);
    app.run();
    // A positive number keeps a blank in the sign's place; the padding of the display is not
    // copied.
    EXPECT_EQ(clipboard.texts, (std::vector<std::string>{" 38", "-2.5"}));
    EXPECT_EQ(console.beeps, 2);
}

TEST_F(CalculatorScreen, EscClosesIt) {
    // The 7 gives the display row something to lose when the window goes.
    console.type("7").key(kb::Esc).pause().then([&] {
        EXPECT_EQ(console.row(kTop).find("Calculette"), std::string::npos);
        EXPECT_EQ(console.row(kDisplayRow).find("7"), std::string::npos);
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

}  // namespace
}  // namespace vx
