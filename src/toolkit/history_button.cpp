/*
 * Draws a button tied to an input line and, when opened, runs a framed list of that line's earlier
 * texts as a modal view of the button's owner. The list ends its run with cmOK or cmCancel, and
 * openList then copies the focused entry into the line. Texts enter the history on opening and on
 * two broadcasts.
 */
#include "toolkit/history_button.h"

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/control_commands.h"
#include "toolkit/group.h"
#include "toolkit/history_list.h"
#include "toolkit/input_line.h"
#include "toolkit/list_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

namespace vx {
namespace {

// The entries of one list; Return or a double click takes the focused one.
class HistoryViewer : public ListBox {
  public:
    using ListBox::ListBox;
    const Palette& getPalette() const override {
        static const Palette palette{6, 6, 7, 6, 6};
        return palette;
    }
    // The index is not needed: openList reads the viewer's focused entry after the run.
    void selectItem(int) override { endModal(cmOK); }
    void handleEvent(Event& event) override {
        if (event.what == evKeyDown && event.keyDown.keyCode == kb::Enter) {
            endModal(cmOK);
            clearEvent(event);
            return;
        }
        if (event.what == evKeyDown && event.keyDown.keyCode == kb::Esc) {
            endModal(cmCancel);
            clearEvent(event);
            return;
        }
        ListBox::handleEvent(event);
    }
};

class HistoryWindow : public Window {
  public:
    HistoryWindow(const Rect& bounds, const std::vector<std::string>& entries)
        : Window(bounds, "", wnNoNumber) {
        flags = wfClose;
        setCustomPalette(Palette{19, 19, 21, 24, 25, 19, 20, 0});
        // The bar lies on the right border and the list inside the frame: a 20x9 window gives a
        // bar in column 19, rows 1 to 7, and an 18x7 list.
        auto* bar = new ScrollBar(Rect(size.x - 1, 1, size.x, size.y - 1));
        insert(bar);
        viewer = new HistoryViewer(Rect(1, 1, size.x - 1, size.y - 1), 1, bar);
        insert(viewer);
        viewer->newList(entries);
    }
    void handleEvent(Event& event) override {
        Window::handleEvent(event);
        if (event.what == evCommand &&
            (event.message.command == cmOK || event.message.command == cmCancel)) {
            endModal(event.message.command);
            clearEvent(event);
        }
        // A click outside the list window closes it.
        if (event.what == evMouseDown && !containsMouse(event)) {
            endModal(cmCancel);
            clearEvent(event);
        }
    }
    HistoryViewer* viewer = nullptr;
};

}  // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link, uint8_t historyId)
    : View(bounds), link(link), historyId(historyId) {
    // Post-processing brings the button keys without its having the focus, and only if the line
    // has not used them up.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

const Palette& HistoryButton::getPalette() const {
    static const Palette palette{22, 23};
    return palette;
}

void HistoryButton::draw() {
    DrawBuffer line(size.x);
    line.moveCStr(0, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, size.x, size.y, line);
}

void HistoryButton::recordHistory() {
    if (link) HistoryAdd(historyId, link->data);
}

void HistoryButton::openList() {
    if (!link || !owner()) return;
    if (!link->focus()) return;
    recordHistory();
    // A line at columns 10-29 of row 5 gives the rectangle (9, 4)-(31, 13): a border plus seven
    // rows, the first over the line itself. The owner's inner area then clips it.
    Rect r = link->getBounds();
    r.a.x -= 1;
    r.b.x += 1;
    r.a.y -= 1;
    r.b.y += 7;
    Rect limit = owner()->getExtent();
    limit.grow(-1, -1);
    r.intersect(limit);
    if (r.width() < 4 || r.height() < 3) return;
    auto* window = new HistoryWindow(r, HistoryEntries(historyId));
    // Return gives cmOK even on an empty list, and the line's text must then stay as it is.
    const bool any = window->viewer->range > 0;
    const uint16_t result = owner()->execView(window);
    if (result == cmOK && any) {
        const int picked = window->viewer->focused;
        link->setText(window->viewer->getText(picked, link->maxLen));
        link->drawView();
    }
    // execView has already taken the window out of the owner, so it is deleted here, after the
    // last read from its viewer.
    delete window;
}

void HistoryButton::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            openList();
            clearEvent(event);
            break;
        case evKeyDown:
            if (event.keyDown.keyCode == kb::Down && link && link->getState(sfFocused)) {
                openList();
                clearEvent(event);
            }
            break;
        // Not cleared, so other history buttons can record their lines from the same broadcast.
        case evBroadcast:
            if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
                event.message.command == cmRecordHistory)
                recordHistory();
            break;
        default:
            break;
    }
}

}  // namespace vx
