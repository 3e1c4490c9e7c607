#include "toolkit/window.h"

#include "platform/keys.h"
#include "toolkit/desktop.h"
#include "toolkit/frame.h"

namespace vx {

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), title(std::move(title)), number(number), zoomRect(getBounds()) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = new Frame(getExtent());
    insert(frame);
}

std::string Window::getTitle(int maxSize) {
    return title.size() > size_t(maxSize) ? title.substr(0, size_t(std::max(maxSize, 0))) : title;
}

void Window::close() {
    if (!valid(cmClose)) return;
    // An owned window is destroyed through its owner; one without an owner deletes itself, so it
    // has to come from new.
    if (owner()) {
        owner()->destroy(this);
    } else {
        delete this;
    }
}

void Window::zoom() {
    Point min, max;
    sizeLimits(min, max);
    // The size alone tells the two states apart. A 40 x 10 window with a maximum of 80 x 23 saves
    // its bounds and grows; the next call finds the sizes equal and goes back. One resized in
    // between is saved and enlarged again.
    if (size != max) {
        zoomRect = getBounds();
        locate(Rect(Point{}, max));
    } else {
        locate(zoomRect);
    }
}

void Window::dragWindow(Event& event, uint8_t mode) {
    if (!owner()) return;
    Point min, max;
    sizeLimits(min, max);
    dragView(event, uint8_t(dragMode | mode), owner()->getExtent(), min, max);
    // The limits were the owner's at the start: a move may change the owner
    // (the help's full-screen layout ends), which leaves the window past it.
    if (owner()) BringBackIntoSight(*owner());
}

const Palette& Window::getPalette() const {
    return custom_ ? *custom_ : WindowPalette(paletteKind);
}

void Window::handleEvent(Event& event) {
    Group::handleEvent(event);
    switch (event.what) {
        case evCommand: {
            const void* target = event.message.infoPtr;
            const bool forMe = target == nullptr || target == this;
            switch (event.message.command) {
                case cmResize:
                    if ((flags & (wfMove | wfGrow)) && owner() && forMe) {
                        Point min, max;
                        sizeLimits(min, max);
                        // The flag bits go straight into the drag mode, so wfMove and wfGrow must
                        // keep the values of the matching drag bits.
                        dragView(event, uint8_t(dragMode | (flags & (wfMove | wfGrow))),
                                 owner()->getExtent(), min, max);
                        clearEvent(event);
                    }
                    break;
                case cmClose:
                    if ((flags & wfClose) && forMe) {
                        // Cleared while the window still exists: clearEvent is a member, and
                        // close() may delete the object it would be called on.
                        clearEvent(event);
                        if (getState(sfModal)) {
                            endModal(cmCancel);
                        } else {
                            close();  // the window may be gone now
                        }
                        return;
                    }
                    break;
                case cmZoom:
                    if ((flags & wfZoom) && forMe) {
                        zoom();
                        clearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case evKeyDown:
            if (event.keyDown.keyCode == kb::Tab) {
                selectNext(true);
                clearEvent(event);
            } else if (event.keyDown.keyCode == kb::ShiftTab) {
                selectNext(false);
                clearEvent(event);
            }
            break;
        case evBroadcast:
            // A window without a number stays out even if the broadcast carries 0. Clearing the
            // event lets the first match win.
            if (event.message.command == cmSelectWindowNum && event.message.infoInt == number &&
                number != wnNoNumber && (options & ofSelectable)) {
                select();
                clearEvent(event);
            }
            break;
        default:
            break;
    }
}

void Window::setState(uint16_t mask, bool enable) {
    Group::setState(mask, enable);
    if (mask & sfSelected) {
        // Calls this method again with a mask that lacks sfSelected, so the second pass stops
        // after the group's part.
        setState(sfActive, enable);
        CommandSet commands;
        commands.enable(cmNext);
        commands.enable(cmPrev);
        // The set follows the flags at this moment. If they change while the window is selected,
        // the commands disabled later differ from those enabled here.
        if (flags & (wfMove | wfGrow)) commands.enable(cmResize);
        if (flags & wfClose) commands.enable(cmClose);
        if (flags & wfZoom) commands.enable(cmZoom);
        if (enable) {
            enableCommands(commands);
        } else {
            disableCommands(commands);
        }
    }
}

void Window::remove(View* view) {
    if (view == frame) frame = nullptr;
    Group::remove(view);
}

void Window::sizeLimits(Point& min, Point& max) {
    View::sizeLimits(min, max);
    // Set after the base call, which fills in both limits.
    min = minSize;
}

}  // namespace vx
