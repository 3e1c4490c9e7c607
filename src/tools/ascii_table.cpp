#include "tools/ascii_table.h"

#include <algorithm>

#include "catalogue/message_catalogue.h"
#include "catalogue/string_format.h"
#include "common/shell_commands.h"
#include "common/string_utils.h"
#include "platform/keys.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"

namespace vx {
namespace {

constexpr uint16_t kReportText = 238;  // " Signe: %c Decimal: %0#%3d Hexa: %0#%02x"
constexpr uint16_t kTitleText = 239;   // "Table ASCII"
constexpr uint8_t kTextColor = 6;
constexpr int kColumns = 32;
constexpr int kRows = 8;

}  // namespace

AsciiGrid::AsciiGrid(const Rect& bounds, ClipboardHost& clipboard)
    : View(bounds), clipboard_(clipboard) {
    options |= ofSelectable | ofFramed;
    eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
    showCursor();
    blockCursor();
}

void AsciiGrid::draw() {
    const uint8_t color = mapColor(kTextColor);
    for (int row = 0; row < size.y; ++row) {
        DrawBuffer line(size.x);
        line.moveChar(0, ' ', color, size.x);
        // Codes run along the rows: row 2, column 1 is 2 * 32 + 1 = 65, 'A'. Cells beyond 32 x 8
        // stay blank.
        for (int column = 0; column < std::min(size.x, kColumns) && row < kRows; ++column)
            line.putChar(column, uint8_t(row * kColumns + column));
        writeLine(0, row, size.x, 1, line);
    }
}

void AsciiGrid::MoveTo(int column, int row) {
    // Clamping lets the arrow keys ask for a cell outside: Left in column 0 asks for -1 and stays
    // put instead of wrapping to the row above.
    column = std::clamp(column, 0, kColumns - 1);
    row = std::clamp(row, 0, kRows - 1);
    setCursor(column, row);
    currentChar = uint8_t(row * kColumns + column);
    if (!owner()) return;
    // A separate event, so whatever happens to it leaves the key or mouse event being handled
    // untouched.
    Event focused = Event::command(evBroadcast, cmAsciiCharFocused);
    focused.message.infoInt = currentChar;
    owner()->handleEvent(focused);
}

void AsciiGrid::handleEvent(Event& event) {
    if (event.what == evCommand && event.message.command == cmEdCopy) {
        Beep();
        clipboard_.PutOnClipboard(std::string(1, char(currentChar)));
    }
    // Must come before the key branch below, which would take Esc as character 27. The event is
    // passed by reference, so the window finds the close command once its children are done.
    if (event.what == evKeyDown && event.keyDown.keyCode == kb::Esc)
        event = Event::command(evCommand, cmClose);
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        Event tracking = event;
        do {
            // The first position counts even without a move. Positions outside the grid are
            // skipped, so the cursor stays on the last cell inside.
            const Point at = makeLocal(tracking.mouse.where);
            if (getExtent().contains(at)) MoveTo(at.x, at.y);
        } while (mouseEvent(tracking, evMouseMove));
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        const uint16_t keyCode = event.keyDown.keyCode;
        if (keyCode == kb::Home) {
            MoveTo(0, 0);
        } else if (keyCode == kb::End) {
            MoveTo(kColumns - 1, kRows - 1);
        } else if (keyCode == kb::Up) {
            MoveTo(cursor.x, cursor.y - 1);
        } else if (keyCode == kb::Down) {
            MoveTo(cursor.x, cursor.y + 1);
        } else if (keyCode == kb::Left) {
            MoveTo(cursor.x - 1, cursor.y);
        } else if (keyCode == kb::Right) {
            MoveTo(cursor.x + 1, cursor.y);
        } else {
            // A typed character goes to its own cell: 65 gives column 65 % 32 = 1 and row 65 / 32
            // = 2. The highest code, 255, gives column 31, row 7.
            const uint8_t code = event.keyDown.charCode();
            MoveTo(code % kColumns, code / kColumns);
        }
        clearEvent(event);
    }
}

void AsciiGrid::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    enableCommand(cmEdCopy);
}

AsciiReport::AsciiReport(const Rect& bounds) : View(bounds) {
    options |= ofFramed;
    eventMask |= evBroadcast;
}

void AsciiReport::draw() {
    const uint8_t color = mapColor(kTextColor);
    DrawBuffer line(size.x);
    line.moveChar(0, ' ', color, size.x);
    line.moveStr(0, FormatString(CatalogueText(kReportText), {reportedChar}), color);
    writeLine(0, 0, size.x, 1, line);
}

void AsciiReport::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmAsciiCharFocused) {
        reportedChar = event.message.infoInt;
        drawView();
    }
}

AsciiTableWindow::AsciiTableWindow(ClipboardHost& clipboard)
    : Window(Rect(0, 0, 34, 12), CatalogueText(kTitleText), wnNoNumber) {
    // Neither growing nor zooming is offered, as the children below have fixed places in 34 x 12
    // cells.
    flags = wfMove | wfClose;
    paletteKind = wpGrayWindow;
    growMode = 0;
    options |= ofCentered;
    helpCtx = kAsciiTableHelpContext;
    // Report and grid both start at character 0, so they agree before the first broadcast.
    report = new AsciiReport(Rect(1, 10, 33, 11));
    insert(report);
    grid = new AsciiGrid(Rect(1, 1, 33, 9), clipboard);
    insert(grid);
}

void OpenAsciiTable(Program& app, ClipboardHost& clipboard) {
    Desktop* desktop = app.desktop();
    if (!desktop) return;
    // dynamic_cast passes null through, so the one test below also covers a refused window.
    auto* window = dynamic_cast<AsciiTableWindow*>(app.validView(new AsciiTableWindow(clipboard)));
    if (!window) return;
    desktop->insert(window);
    window->grid->focus();
}

}  // namespace vx
