/*
 * Edits the text in data, with curPos, firstPos, selStart and selEnd all being character offsets
 * into it. handleEvent changes these fields, mostly through deleteSelection, insertText and
 * adjustSelection, which neither scroll nor redraw. Its branches therefore end with
 * makeCursorVisible, which brings curPos and firstPos back into range, and drawView. Columns 0 and
 * size.x - 1 are kept for the scroll marks, so character firstPos stands in column 1, a shift that
 * draw, mousePos and the cursor column share.
 */
#include "toolkit/input_line.h"

#include <algorithm>

#include "platform/input_event.h"
#include "platform/keys.h"

namespace vx {
namespace {

constexpr uint8_t kLeftMark = 0x11;   // ◄
constexpr uint8_t kRightMark = 0x10;  // ►

bool shifted(const Event& event) {
    return (event.keyDown.shiftState & kShiftAny) != 0;
}

}  // namespace

// Turns "a\r\nb\n" into "a b": the line ends at the back go first, however many there are, then
// the \r of a pair is dropped and its \n becomes one blank.
std::string PastedLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return out;
}

// A negative maxLen becomes 0, since setText converts it to size_t, where it would turn into a
// huge limit.
InputLine::InputLine(const Rect& bounds, int maxLen) : View(bounds), maxLen(std::max(maxLen, 0)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    cursor = {1, 0};
}

const Palette& InputLine::getPalette() const {
    static const Palette palette{19, 19, 20, 21};
    return palette;
}

void InputLine::draw() {
    const uint8_t color = mapColor(getState(sfFocused) ? 2 : 1);
    const std::string shown = displayText();
    const int room = size.x - 2;
    DrawBuffer line(size.x);
    line.moveChar(0, ' ', color, size.x);
    // substr throws when its start lies past the end, which this check rules out. Offsets into
    // data are used on shown unchanged, so displayText has to give one character for each one in
    // data.
    if (firstPos < int(shown.size()))
        line.moveStr(1, std::string_view(shown).substr(size_t(firstPos), size_t(std::max(room, 0))),
                     color);
    if (int(shown.size()) - firstPos > room) line.moveChar(size.x - 1, kRightMark, mapColor(4), 1);
    if (firstPos > 0) line.moveChar(0, kLeftMark, mapColor(4), 1);
    if (getState(sfSelected) && selStart < selEnd) {
        const int from = std::max(selStart - firstPos, 0);
        const int to = std::min(selEnd - firstPos, room);
        for (int i = from; i < to; ++i) line.putAttribute(i + 1, mapColor(3));
    }
    writeLine(0, 0, size.x, 1, line);
    for (int y = 1; y < size.y; ++y) writeLine(0, y, size.x, 1, line);
    cursor = {curPos - firstPos + 1, 0};
}

// With size.x 12 the room is 10, so a cursor at 15 in a text of 15 moves firstPos from 0 to 5 and
// stands in column 11.
void InputLine::makeCursorVisible() {
    const int room = std::max(size.x - 2, 1);
    curPos = std::clamp(curPos, 0, int(data.size()));
    if (curPos < firstPos) firstPos = curPos;
    // The cursor may stand on the last cell: a text as wide as the room
    // shows whole.
    if (curPos > firstPos + room) firstPos = curPos - room;
    // After a deletion this pulls the text back to the right, so that no room stays empty while
    // characters are hidden on the left.
    firstPos = std::clamp(firstPos, 0, std::max(int(data.size()) - room, 0));
    if (curPos < firstPos) firstPos = curPos;
    setCursor(curPos - firstPos + 1, 0);
}

void InputLine::selectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? int(data.size()) : 0;
    curPos = selEnd;
    firstPos = 0;
    makeCursorVisible();
    drawView();
}

void InputLine::setText(std::string_view text) {
    data.assign(text.substr(0, size_t(maxLen)));
    selectAll(true);
}

void InputLine::setData(const DialogField& field) {
    if (const auto* text = std::get_if<std::string>(&field)) setText(*text);
}

DialogField InputLine::getData() const {
    return data;
}

void InputLine::deleteSelection() {
    if (selStart < selEnd) {
        data.erase(size_t(selStart), size_t(selEnd - selStart));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

void InputLine::insertText(std::string_view text) {
    deleteSelection();
    // Measured after the selection is gone, so its characters count as room: a full line of 10
    // with 4 selected takes 4 new ones.
    const int room = maxLen - int(data.size());
    if (room <= 0) return;
    const std::string_view part = text.substr(0, size_t(room));
    data.insert(size_t(curPos), part);
    curPos += int(part.size());
}

void InputLine::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    if ((mask & sfSelected) || ((mask & sfActive) && getState(sfSelected))) selectAll(enable);
}

int InputLine::mousePos(const Event& event) const {
    const Point at = makeLocal(event.mouse.where);
    // With firstPos 5, column 3 means offset 7. Columns left of the text give offsets below
    // firstPos, which makes a drag to the left scroll.
    return std::clamp(at.x - 1 + firstPos, 0, int(data.size()));
}

void InputLine::adjustSelection(int anchor, bool extend) {
    if (!extend) {
        selStart = selEnd = 0;
        return;
    }
    selStart = std::min(anchor, curPos);
    selEnd = std::max(anchor, curPos);
}

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (!getState(sfSelected)) return;
    switch (event.what) {
        case evMouseDown: {
            if (event.mouse.doubleClick) {
                selectAll(true);
                clearEvent(event);
                break;
            }
            const Point at = makeLocal(event.mouse.where);
            if (at.x == 0 && firstPos > 0) {
                --firstPos;
            } else if (at.x == size.x - 1 && int(data.size()) - firstPos > size.x - 2) {
                ++firstPos;
            }
            // Taken after the arrow step, so it counts from the scrolled text: with size.x 12 and
            // firstPos 0, a press in column 11 on a text of 15 sets firstPos to 1 and gives offset
            // 11.
            const int anchor = mousePos(event);
            curPos = anchor;
            selStart = selEnd = anchor;
            Event tracking = event;
            while (mouseEvent(tracking, evMouseMove | evMouseAuto)) {
                curPos = mousePos(tracking);
                adjustSelection(anchor, true);
                makeCursorVisible();
                drawView();
            }
            makeCursorVisible();
            drawView();
            clearEvent(event);
            break;
        }
        case evPaste:
            insertText(PastedLine(event.paste));
            makeCursorVisible();
            drawView();
            clearEvent(event);
            break;
        case evKeyDown: {
            const uint16_t key = event.keyDown.keyCode;
            const int before = curPos;
            // The end of the selection away from the cursor stays fixed: with [3, 7) and the
            // cursor at 3 the anchor is 7, so Shift+Left gives [2, 7).
            const int anchor =
                selStart < selEnd ? (curPos == selStart ? selEnd : selStart) : before;
            auto move = [&](int to) {
                curPos = std::clamp(to, 0, int(data.size()));
                adjustSelection(anchor, shifted(event));
            };
            switch (key) {
                case kb::Left:
                    move(curPos - 1);
                    break;
                case kb::Right:
                    move(curPos + 1);
                    break;
                case kb::Home:
                    move(0);
                    break;
                case kb::End:
                    move(int(data.size()));
                    break;
                case kb::Back:
                    if (selStart < selEnd) {
                        deleteSelection();
                    } else if (curPos > 0) {
                        data.erase(size_t(--curPos), 1);
                        // Scrolling along with the deletion keeps the cursor in its column and
                        // brings hidden text in from the left.
                        if (firstPos > 0) --firstPos;
                    }
                    break;
                case kb::Del:
                    if (selStart < selEnd) {
                        deleteSelection();
                    } else if (curPos < int(data.size())) {
                        data.erase(size_t(curPos), 1);
                    }
                    break;
                case kb::Ins:
                    overwrite_ = !overwrite_;
                    setState(sfCursorIns, overwrite_);
                    break;
                case kb::CtrlY:
                    data.clear();
                    curPos = 0;
                    selStart = selEnd = 0;
                    break;
                default: {
                    const uint8_t c = event.keyDown.charCode();
                    // Returning here skips clearEvent, so that the key is still there for other
                    // views.
                    if (c < ' ' || key == kb::CtrlBack) return;
                    if (selStart < selEnd) {
                        deleteSelection();
                    } else if (overwrite_ && curPos < int(data.size())) {
                        // Removing the character under the cursor first makes room for the new one
                        // even in a full line.
                        data.erase(size_t(curPos), 1);
                    }
                    insertText(std::string(1, char(c)));
                    break;
                }
            }
            makeCursorVisible();
            drawView();
            clearEvent(event);
            break;
        }
        default:
            break;
    }
}

}  // namespace vx
