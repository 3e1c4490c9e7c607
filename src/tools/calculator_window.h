// The calculator window: a display that takes every key, and 21 buttons that
// type into it when clicked. Non-modal; several may be open.
#pragma once

#include "toolkit/dialog.h"
#include "tools/calculator_engine.h"
#include "tools/clipboard_host.h"

namespace vx {

class Program;

// Broadcast by the buttons (the info pointer is the button).
inline constexpr uint16_t cmCalcButton = 103;
inline constexpr uint16_t kCalculatorHelpContext = 1023;

class CalculatorDisplay : public View {
  public:
    explicit CalculatorDisplay(const Rect& bounds);

    // The number right-aligned with one blank after it, in colour 1 (the
    // dialog's input-line colour).
    void draw() override;
    const Palette& getPalette() const override;
    // Every key goes to the engine by its character, and every button's
    // broadcast by the character of its caption; both are consumed.
    void handleEvent(Event& event) override;

    CalculatorEngine engine;
};

class CalculatorWindow : public Dialog {
  public:
    // At (45, 3)-(69, 20) of the desktop; `clipboard` outlives the window.
    explicit CalculatorWindow(ClipboardHost& clipboard);

    // The copy command puts the number shown on the clipboard (with a
    // beep), Esc closes the window; the rest is the dialog's.
    void handleEvent(Event& event) override;

    CalculatorDisplay* display = nullptr;

  private:
    ClipboardHost& clipboard_;
};

// A new calculator on the application's desktop, unless the validity check
// refuses it.
void OpenCalculator(Program& app, ClipboardHost& clipboard);

}  // namespace vx
