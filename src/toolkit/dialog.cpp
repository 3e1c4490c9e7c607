#include "toolkit/dialog.h"

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/control_commands.h"

namespace vx {
namespace {

// Insertion order is the reverse of the front-most-first list.
template <class F>
void forEachInInsertionOrder(const Group& group, F f) {
    const auto& views = group.views();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto* control = dynamic_cast<DataControl*>(*it)) f(*control);
}

}  // namespace

Dialog::Dialog(const Rect& bounds, std::string title)
    : Window(bounds, std::move(title), wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    paletteKind = wpGrayWindow;
}

const Palette& Dialog::getPalette() const {
    return GrayDialogPalette();
}

void Dialog::draw() {
    // Painted before Window::draw, so that what is drawn there lands on top of the fill.
    for (int y = 0; y < size.y; ++y) writeChar(0, y, ' ', dcFramePassive, size.x);
    Window::draw();
}

void Dialog::handleEvent(Event& event) {
    Window::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kb::Esc) {
                clearEvent(event);
                Event cancel = Event::command(evCommand, cmCancel);
                handleEvent(cancel);
            } else if (event.keyDown.keyCode == kb::Enter) {
                clearEvent(event);
                broadcast(this, cmDefault);
            }
            break;
        case evCommand:
            // Without sfModal the command is not cleared here and stays available to the caller.
            if (endsModalRun(event.message.command) && getState(sfModal)) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        default:
            break;
    }
}

void Dialog::calcBounds(Rect& bounds, Point delta) {
    Window::calcBounds(bounds, delta);
    if (!getState(sfModal) || !owner()) return;
    const Point room = owner()->size;
    const Point at{std::max(0, std::min(bounds.a.x, room.x - bounds.width())),
                   std::max(0, std::min(bounds.a.y, room.y - bounds.height()))};
    bounds.move(at.x - bounds.a.x, at.y - bounds.a.y);
}

bool Dialog::endsModalRun(uint16_t command) const {
    return command == cmOK || command == cmCancel || command == cmYes || command == cmNo;
}

bool Dialog::valid(uint16_t command) {
    return command == cmCancel || Window::valid(command);
}

uint16_t Dialog::execute() {
    const uint16_t result = Window::execute();
    if (result != cmCancel) broadcast(this, cmRecordHistory);
    return result;
}

void Dialog::setData(const DialogRecord& record) {
    size_t next = 0;
    forEachInInsertionOrder(*this, [&](DataControl& control) {
        // Fields are matched by position alone, and surplus fields are ignored.
        if (next < record.size()) control.setData(record[next++]);
    });
}

DialogRecord Dialog::getData() const {
    DialogRecord record;
    forEachInInsertionOrder(*this,
                            [&](DataControl& control) { record.push_back(control.getData()); });
    return record;
}

}  // namespace vx
