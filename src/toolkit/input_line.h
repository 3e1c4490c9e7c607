// A one-line text field: at most maxLen characters, scrolled sideways with
// arrow marks at the ends, a selection, insert and overwrite modes. Derived
// lines (formatted, masked) override handleEvent, valid and displayText.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/dialog_data.h"
#include "toolkit/view.h"

namespace vx {

// A pasted text on one line: a trailing line end goes, inner ones become blanks.
std::string PastedLine(std::string_view text);

class InputLine : public View, public DataControl {
  public:
    InputLine(const Rect& bounds, int maxLen);

    // The state, open to derived lines: the text, cursor position, first
    // character shown, selection [selStart, selEnd).
    std::string data;
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

    // The text as drawn (a masked line shows stars).
    virtual std::string displayText() const { return data; }
    void draw() override;
    // Entries 1 passive, 2 active, 3 selected text, 4 arrows.
    const Palette& getPalette() const override;
    // Editing keys: Left, Right, Home, End (with Shift they extend the
    // selection), Backspace, Del, Ins (overwrite), Ctrl+Y (empty the line),
    // characters 32-255; a paste is inserted at the cursor; clicks place the
    // cursor, dragging selects, a double click selects everything.
    void handleEvent(Event& event) override;
    // Selecting the line selects its whole text.
    void setState(uint16_t mask, bool enable) override;

    void setData(const DialogField& field) override;
    DialogField getData() const override;
    // Replaces the text, cursor at its end, all of it selected.
    void setText(std::string_view text);

    void selectAll(bool enable);
    bool overwrite() const { return overwrite_; }
    // Deletes the selection; the cursor goes to its start.
    void deleteSelection();
    // Inserts at the cursor (replacing the selection), cut to maxLen.
    void insertText(std::string_view text);
    // Scrolls so that the cursor shows.
    void makeCursorVisible();

  private:
    int mousePos(const Event& event) const;
    void adjustSelection(int anchor, bool extend);
    bool overwrite_ = false;
};

}  // namespace vx
