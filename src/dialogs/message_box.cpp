#include "dialogs/message_box.h"

#include <algorithm>
#include <memory>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/masked_input_line.h"
#include "toolkit/program.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

// Catalogue keys of the titles (by bits 0-1) and of the buttons.
constexpr uint16_t kTitleKeys[4] = {317, 295, 144, 318};
// The table's order is the order of the buttons from left to right, whatever the values of the
// bits.
struct AlertButton {
    AlertFlags bit;
    uint16_t captionKey;
    uint16_t command;
};
constexpr AlertButton kAlertButtons[4] = {
    {afYes, 315, cmYes}, {afNo, 316, cmNo}, {afOK, 107, cmOK}, {afCancel, 108, cmCancel}};

constexpr int kAlertWidth = 40;
constexpr int kAlertHeight = 9;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
// Titles are shown whole: "Confirmation" has 12 characters.
constexpr size_t kTitleMax = 12;
constexpr size_t kCaptionMax = 8;

std::string cut(std::string text, size_t max) {
    if (text.size() > max) text.resize(max);
    return text;
}

Group* runningOwner() {
    Program* app = TheApplication();
    return app ? app->boxOwner() : nullptr;
}

uint16_t runInDesktop(Dialog& dialog) {
    Group* owner = runningOwner();
    return owner ? owner->execView(&dialog) : cmCancel;
}

// Centred at the desktop's middle, as the boxes are placed before the
// toolkit centres them again on insertion.
Rect centredBox(int width, int height) {
    const Group* owner = runningOwner();
    // Without an owner a room of 80 by 23 is assumed, where a box of 40 by 9 lands at column 20,
    // row 7.
    const Point room = owner ? owner->size : Point{80, 23};
    const int x = (room.x - width) / 2;
    const int y = (room.y - height) / 2;
    return Rect(x, y, x + width, y + height);
}

// The text's area is 5 columns narrower and 5 rows lower than the box. A
// text that does not fit makes the box taller, as far as `room` goes, so
// that it shows whole (a formatted text holds 255 characters at most).
Point fittedBoxSize(Point box, std::string_view text, Point room) {
    const int rows = int(WrapStaticText(text, box.x - 5, std::max(room.y, box.y)).size());
    return {box.x, std::max(box.y, std::min(rows + 5, room.y))};
}

}  // namespace

uint16_t ShowAlertSized(const Rect& bounds, std::string_view text, std::span<const FormatArg> args,
                        AlertFlags flags) {
    const std::string shown = FormatString(text, args);
    const Group* owner = runningOwner();
    const Point size = fittedBoxSize(bounds.size(), shown, owner ? owner->size : bounds.size());
    auto dialog = std::make_unique<Dialog>(Rect(bounds.a, bounds.a + size),
                                           cut(CatalogueText(kTitleKeys[flags & 3]), kTitleMax));
    dialog->options |= ofCentered;
    const int w = dialog->size.x;
    const int h = dialog->size.y;
    dialog->insert(new StaticText(Rect(3, 2, w - 2, h - 3), shown));

    std::vector<Button*> buttons;
    int running = -kButtonGap;
    for (const AlertButton& b : kAlertButtons) {
        if (!(flags & b.bit)) continue;
        buttons.push_back(new Button(Rect(0, 0, kButtonWidth, 2),
                                     cut(CatalogueText(b.captionKey), kCaptionMax), b.command));
        running += kButtonWidth + kButtonGap;
    }
    int x = (w - running) >> 1;
    for (Button* button : buttons) {
        button->moveTo(x, h - 3);
        dialog->insert(button);
        x += button->size.x + kButtonGap;
    }
    // From the last button inserted Tab's way wraps to the first.
    dialog->selectNext(true);
    return runInDesktop(*dialog);
}

uint16_t ShowAlert(std::string_view text, std::span<const FormatArg> args, AlertFlags flags) {
    return ShowAlertSized(centredBox(kAlertWidth, kAlertHeight), text, args, flags);
}

// The span points into the caller's list, which lasts until this call returns; the alert is over
// by then.
uint16_t ShowAlert(std::string_view text, std::initializer_list<FormatArg> args, AlertFlags flags) {
    return ShowAlert(text, std::span<const FormatArg>(args.begin(), args.size()), flags);
}

uint16_t ShowAlert(std::string_view text, AlertFlags flags) {
    return ShowAlert(text, std::span<const FormatArg>(), flags);
}

uint16_t AskLine(std::string_view title, std::string_view label, std::string& value, int limit,
                 bool masked) {
    auto dialog = std::make_unique<Dialog>(centredBox(60, 8), std::string(title));
    dialog->options |= ofCentered;
    const int w = dialog->size.x;
    const int h = dialog->size.y;
    const int labelWidth = CStrLen(label);
    const Rect lineBounds(labelWidth + 4, 2, w - 3, 3);
    InputLine* line =
        masked ? new MaskedInputLine(lineBounds, limit) : new InputLine(lineBounds, limit);
    dialog->insert(line);
    dialog->insert(new Label(Rect(2, 2, labelWidth + 3, 3), std::string(label), line));
    dialog->insert(
        new Button(Rect(w - 24, h - 4, w - 14, h - 2), CatalogueText(Msg::Ok), cmOK, bfDefault));
    dialog->insert(
        new Button(Rect(w - 12, h - 4, w - 2, h - 2), CatalogueText(Msg::Cancel), cmCancel));
    line->select();
    dialog->setData({value});
    const uint16_t result = runInDesktop(*dialog);
    if (result != cmCancel) value = line->data;
    return result;
}

NotePlacement PlaceNote(int length, int row, int column, int rowLimit) {
    NotePlacement placement;
    const int h = (length + 20) / 66 + 3;
    int top = rowLimit - (row + 1) >= h ? row : row - 1 - h;
    // A link past the screen's edge (its window dragged there) still gets
    // its note on the screen.
    top = std::clamp(top, 0, std::max(0, rowLimit - h));
    column = std::max(column, 0);
    const int w = length <= 65 ? length + 4 : 70;
    int left;
    if (column + w < 70) {
        left = column + 1;
    } else if (column - w > 0) {
        left = column - w + 1;
    } else {
        left = 0;
        placement.centredX = true;
    }
    placement.bounds = Rect(left, top, left + w, top + h);
    return placement;
}

namespace {

// A frameless-looking window that any key, click or command closes.
class NoteWindow : public Window {
  public:
    NoteWindow(const Rect& bounds, uint8_t kind) : Window(bounds, "", wnNoNumber) {
        flags = 0;
        static constexpr WindowPaletteKind kinds[3] = {wpBlueWindow, wpGrayWindow, wpCyanWindow};
        // A kind beyond the table falls back to the first palette.
        paletteKind = kinds[kind < 3 ? kind : 0];
    }
    void draw() override {
        // The blanks come before the window's own drawing, which would otherwise be wiped out.
        for (int y = 0; y < size.y; ++y) writeChar(0, y, ' ', 6, size.x);
        Window::draw();
    }
    // The base class is not called, so no key or click does anything but close the note. The key
    // code, mouse buttons or command becomes the result of ShowNote; other events pass on unused.
    void handleEvent(Event& event) override {
        switch (event.what) {
            case evKeyDown:
                endModal(event.keyDown.keyCode);
                break;
            case evMouseDown:
                endModal(event.mouse.buttons);
                break;
            case evCommand:
                endModal(event.message.command);
                break;
            default:
                return;
        }
        clearEvent(event);
    }
};

}  // namespace

uint16_t ShowNote(std::string_view text, int row, int column, int rowLimit, uint8_t kind) {
    Program* app = TheApplication();
    if (!app) return cmCancel;
    // The byte count serves as the width, which holds for text of one byte per character.
    const NotePlacement placement = PlaceNote(int(text.size()), row, column, rowLimit);
    auto note = std::make_unique<NoteWindow>(placement.bounds, kind);
    if (placement.centredX) note->options |= ofCenterX;
    const int w = note->size.x;
    const int h = note->size.y;
    // From column 2, not 3: the width of L + 4 leaves L columns there, so that
    // a one-row note keeps its last word.
    note->insert(new StaticText(Rect(2, 1, w - 2, h - 1), std::string(text)));
    return app->execView(note.get());
}

}  // namespace vx
