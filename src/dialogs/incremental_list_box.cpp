/*
 * Adds search by typing to a list whose order the derived class knows. A key first goes to the
 * plain list viewer; what is left extends or shortens the search text, and searchIndex proposes an
 * item that is accepted only if it starts with that text. A failed search puts the old text back,
 * so the text kept is one that matched.
 */
#include "dialogs/incremental_list_box.h"

#include "platform/cp437.h"
#include "platform/input_event.h"
#include "platform/keys.h"

namespace vx {
namespace {

bool isAsciiLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void IncrementalListBox::handleEvent(Event& event) {
    if (event.what == evMouseDown && event.mouse.doubleClick) {
        ListViewer::handleEvent(event);
        putEvent(Event::command(evCommand, cmOK));
        clearEvent(event);
        return;
    }
    const int before = focused;
    ListViewer::handleEvent(event);
    // Arrows or a click that move the focus start a new search. The jump made further down comes
    // after this test and keeps the text.
    if (focused != before) search_.clear();
    if (event.what != evKeyDown) return;
    const uint8_t c = event.keyDown.charCode();
    if (c == 0) return;

    const std::string old = search_;
    if (event.keyDown.keyCode == kb::Back) {
        if (search_.empty()) return;
        search_.pop_back();
    } else if (c == '.') {
        const std::string target = focused < range ? searchTarget(focused) : std::string();
        const size_t dot = target.find('.');
        // With README.TXT focused the search becomes "README.", so the next characters pick the
        // extension. An item without a dot clears the search.
        search_ = dot == std::string::npos ? std::string() : target.substr(0, dot + 1);
    } else if (c >= ' ') {
        if (search_.empty())
            shift_ = (event.keyDown.shiftState & kShiftAny) != 0 || (c >= 'A' && c <= 'Z');
        search_.push_back(char(c));
    } else {
        return;
    }

    bool found = search_.empty();
    if (!search_.empty()) {
        const int index = searchIndex(search_, shift_);
        const std::string wanted = Cp437UpperCase(search_);
        // searchIndex gives a place in the order, not a match: it may be the end of the list or an
        // item that merely sorts after the text.
        if (index < range &&
            Cp437UpperCase(searchTarget(index)).compare(0, wanted.size(), wanted) == 0) {
            if (index != focused) focusItem(index);
            found = true;
        }
    }
    if (!found) search_ = old;
    // A letter is used up even when it matches nothing; another character that changes nothing is
    // left for other views.
    if (search_ != old || isAsciiLetter(c)) clearEvent(event);
}

}  // namespace vx
