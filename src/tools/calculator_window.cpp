#include "tools/calculator_window.h"

#include "catalogue/message_catalogue.h"
#include "common/shell_commands.h"
#include "common/string_utils.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/hot_key.h"
#include "toolkit/program.h"

namespace vx {
namespace {

constexpr uint16_t kTitleText = 296;  // "Calculette"
constexpr uint8_t kEscChar = 27;

// In button order, four to a row.
constexpr uint8_t kButtonKeys[] = {
    'C',          kCalcBackspaceKey,
    '%',          kCalcSignKey,
    '7',          '8',
    '9',          '/',
    '4',          '5',
    '6',          '*',
    '1',          '2',
    '3',          '-',
    '0',          '.',
    '=',          '+',
    kCalcRootKey,
};

Rect ButtonBounds(int i) {
    // Buttons are 5 cells wide and 2 high. Button 5, the '8', is in column 1 of row 1: x = 2 + 5 =
    // 7, y = 4 + 2 = 6.
    const int x = 2 + (i % 4) * 5;
    const int y = 4 + (i / 4) * 2;
    return Rect(x, y, x + 5, y + 2);
}

}  // namespace

CalculatorDisplay::CalculatorDisplay(const Rect& bounds) : View(bounds) {
    options |= ofSelectable;
    eventMask = evKeyDown | evBroadcast;
}

const Palette& CalculatorDisplay::getPalette() const {
    static const Palette palette{dcInputNormal};
    return palette;
}

void CalculatorDisplay::draw() {
    const uint8_t color = mapColor(1);
    const int n = int(engine.digits.size());
    DrawBuffer line(size.x);
    line.moveChar(0, ' ', color, size.x);
    // The sign sits right before the digits. In the window's 18 columns, 15 digits put it at 1,
    // the digits at 2 to 16 and the blank at 17.
    line.moveStr(size.x - n - 2, std::string(1, engine.sign), color);
    line.moveStr(size.x - n - 1, engine.digits, color);
    writeLine(0, 0, size.x, 1, line);
}

void CalculatorDisplay::handleEvent(Event& event) {
    View::handleEvent(event);
    uint8_t key = 0;
    if (event.what == evKeyDown) {
        key = event.keyDown.charCode();
    } else if (event.what == evBroadcast && event.message.command == cmCalcButton &&
               event.message.infoPtr != nullptr) {
        // The window builds captions as one character between tildes, so the hot key is the very
        // code the engine expects. A longer caption would break this link.
        key = HotKeyOf(static_cast<const Button*>(event.message.infoPtr)->title);
    } else {
        return;
    }
    engine.PressKey(key);
    clearEvent(event);
    drawView();
}

CalculatorWindow::CalculatorWindow(ClipboardHost& clipboard)
    : Dialog(Rect(45, 3, 69, 20), CatalogueText(kTitleText)), clipboard_(clipboard) {
    options |= ofFirstClick;
    helpCtx = kCalculatorHelpContext;
    for (int i = 0; i < int(std::size(kButtonKeys)); ++i) {
        const std::string title = std::string("~") + char(kButtonKeys[i]) + "~";
        // Buttons that cannot be selected leave the keyboard to the display.
        insert(new Button(ButtonBounds(i), title, cmCalcButton, bfBroadcast | bfNotSelectable));
    }
    display = new CalculatorDisplay(Rect(3, 2, 21, 3));
    insert(display);
}

void CalculatorWindow::handleEvent(Event& event) {
    if (event.what == evCommand && event.message.command == cmEdCopy) {
        Beep();
        clipboard_.PutOnClipboard(display->engine.shownText());
        clearEvent(event);
        return;
    }
    // Tested before the dialog passes the key on, because the engine reads 27 as backspace. The ←
    // button still works: its 27 arrives in a broadcast, not as a key.
    if (event.what == evKeyDown && event.keyDown.charCode() == kEscChar) {
        clearEvent(event);
        close();  // the window is gone now
        return;
    }
    Dialog::handleEvent(event);
}

void OpenCalculator(Program& app, ClipboardHost& clipboard) {
    Desktop* desktop = app.desktop();
    if (!desktop) return;
    View* window = app.validView(new CalculatorWindow(clipboard));
    if (window) desktop->insert(window);
}

}  // namespace vx
