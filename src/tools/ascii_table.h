// The ASCII table: the 256 characters of the screen's code page in a 32 x 8
// grid with a block cursor, and a line below that reports the character
// under it with its decimal and hexadecimal code. The copy command puts that
// character on the clipboard.
#pragma once

#include <cstdint>

#include "toolkit/window.h"
#include "tools/clipboard_host.h"

namespace vx {

class Program;

// Broadcast by the grid to its window: the info number is the character.
inline constexpr uint16_t cmAsciiCharFocused = 910;
inline constexpr uint16_t kAsciiTableHelpContext = 1025;

class AsciiGrid : public View {
  public:
    AsciiGrid(const Rect& bounds, ClipboardHost& clipboard);

    void draw() override;
    // The copy command (the event goes on), Esc as the close command, the
    // mouse held over the grid and the keys move the cursor.
    void handleEvent(Event& event) override;
    // Whatever the change, the copy command stays available.
    void setState(uint16_t mask, bool enable) override;

    uint8_t currentChar = 0;

  private:
    void MoveTo(int column, int row);

    ClipboardHost& clipboard_;
};

class AsciiReport : public View {
  public:
    explicit AsciiReport(const Rect& bounds);

    // " Signe: A Decimal:  65 Hexa: 41" for the character reported.
    void draw() override;
    void handleEvent(Event& event) override;

    int32_t reportedChar = 0;
};

class AsciiTableWindow : public Window {
  public:
    // 34 x 12 cells, grid and report divided by a line of the frame.
    explicit AsciiTableWindow(ClipboardHost& clipboard);

    AsciiGrid* grid = nullptr;
    AsciiReport* report = nullptr;
};

// A new ASCII table centred on the application's desktop, unless the
// validity check refuses it. The grid has the focus.
void OpenAsciiTable(Program& app, ClipboardHost& clipboard);

}  // namespace vx
