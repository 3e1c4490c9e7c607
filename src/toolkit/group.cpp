#include "toolkit/group.h"

#include <algorithm>

#include "toolkit/screen_draw.h"

namespace vx {
namespace {

bool takesFocus(const View* v) {
    return (v->options & ofSelectable) && v->getState(sfVisible) && !v->getState(sfDisabled);
}

// Puts a group on the focused chain for the time it runs a modal view: a
// modal run up the chain (an open menu, say) may hold the focus elsewhere,
// and the view must get the keys and set the help context. Each owner gets
// its current view back afterwards.
class FocusedChain {
  public:
    // Works upwards from the group, so when an outer owner hands on the focus, the links below
    // already point the right way and Group::setState carries it down. Owners whose current view
    // already lies on the chain are not saved.
    explicit FocusedChain(Group& group) {
        for (View* v = &group; v->owner(); v = v->owner()) {
            Group* owner = v->owner();
            if (owner->current == v) continue;
            saved_.push_back({owner, owner->current, v});
            owner->setCurrent(v);
        }
    }
    ~FocusedChain() {
        // Outermost owner first. One that has chosen another current view meanwhile is left alone,
        // and a previous view that is gone is only compared by contains, not dereferenced.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->owner->current != it->selected) continue;
            it->owner->setCurrent(it->owner->contains(it->previous) ? it->previous : nullptr);
        }
    }
    FocusedChain(const FocusedChain&) = delete;
    FocusedChain& operator=(const FocusedChain&) = delete;

  private:
    struct Saved {
        Group* owner;
        View* previous;
        View* selected;
    };
    std::vector<Saved> saved_;
};

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

Group::~Group() {
    current = nullptr;
    // Children are detached before deletion, so a destructor that looks at its owner or at this
    // list finds nothing half torn down.
    const std::vector<View*> owned = std::move(views_);
    views_.clear();
    for (View* v : owned) {
        v->owner_ = nullptr;
        delete v;
    }
}

bool Group::contains(const View* view) const {
    return std::find(views_.begin(), views_.end(), view) != views_.end();
}

void Group::insert(View* view) {
    insertBefore(view, views_.empty() ? nullptr : views_.front());
}

void Group::insertBefore(View* view, View* target) {
    if (!view || view->owner_ || view == this) return;
    if (target && target->owner_ != this) return;
    if (view->options & ofCenterX) view->origin.x = (size.x - view->size.x) / 2;
    if (view->options & ofCenterY) view->origin.y = (size.y - view->size.y) / 2;
    views_.insert(target ? std::find(views_.begin(), views_.end(), target) : views_.end(), view);
    view->owner_ = this;
    if (view->getState(sfVisible)) {
        if (getState(sfExposed)) view->setState(sfExposed, true);
        if (getState(sfActive)) view->setState(sfActive, true);
        // The front-most selectable view is the current one, so a dialog's
        // last control inserted has the focus; a view running a modal loop
        // keeps it.
        const bool modalRuns = current && current->getState(sfModal);
        if (takesFocus(view) && !modalRuns && firstThat(takesFocus) == view) setCurrent(view);
    }
    drawView();
}

void Group::remove(View* view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    const bool wasCurrent = current == view;
    if (wasCurrent) setCurrent(nullptr);
    // Searched again because setCurrent runs the view's setState, and an override that changed
    // views_ would have made the first iterator invalid.
    views_.erase(std::find(views_.begin(), views_.end(), view));
    view->owner_ = nullptr;
    view->setState(sfExposed | sfActive, false);
    if (wasCurrent) setCurrent(firstThat(takesFocus));
    drawView();
}

void Group::destroy(View* view) {
    if (!contains(view)) return;
    remove(view);
    delete view;
}

// Does not ask canReleaseFocus; a caller that must respect validation asks first, as selectNext
// does. The old view loses focus and selection while it is still current, and the new one gains
// them once it is.
void Group::setCurrent(View* view) {
    if (current == view) return;
    View* old = current;
    if (old) {
        if (getState(sfFocused)) old->setState(sfFocused, false);
        old->setState(sfSelected, false);
    }
    current = view;
    if (view) {
        view->setState(sfSelected, true);
        if (getState(sfFocused)) view->setState(sfFocused, true);
    }
}

bool Group::canReleaseFocus() {
    return !current || !(current->options & ofValidate) || current->valid(cmReleasedFocus);
}

bool Group::selectNext(bool forwards) {
    const int n = int(views_.size());
    if (n == 0) return false;
    // Positions in insertion order: the back-most view was inserted first.
    int at = forwards ? -1 : n;
    if (current)
        at = n - 1 - int(std::find(views_.begin(), views_.end(), current) - views_.begin());
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the position in range when stepping back: with n = 3 and at = 0,
        // k = 1 gives -1, then 2, which is views_[0], the front-most view.
        const int pos = ((forwards ? at + k : at - k) % n + n) % n;
        View* v = views_[size_t(n - 1 - pos)];
        if (v == current || !takesFocus(v)) continue;
        // Asked only once a candidate is found, so false can also mean that the current view
        // refused to let go.
        if (!canReleaseFocus()) return false;
        v->select();
        return true;
    }
    return false;
}

uint16_t Group::execView(View* view) {
    if (!view) return cmCancel;
    const uint16_t savedOptions = view->options;
    const bool insertedHere = view->owner_ == nullptr;
    View* savedCurrent = current;
    const CommandSet savedCommands = getCommands();
    // Without ofSelectable, takesFocus fails for the view, so insert does not make it current
    // before the chain is set up, and no later search for a focus taker picks it.
    view->options &= uint16_t(~ofSelectable);
    view->setState(sfModal, true);
    if (insertedHere) insert(view);
    uint16_t result = cmCancel;
    {
        const FocusedChain chain(*this);
        setCurrent(view);
        result = view->execute();
        // Removal and the return to the saved view happen while the chain still stands; the owners
        // get their own current views back when this block ends.
        if (insertedHere) remove(view);
        setCurrent(contains(savedCurrent) ? savedCurrent : firstThat(takesFocus));
    }
    view->setState(sfModal, false);
    view->options = savedOptions;
    setCommands(savedCommands);
    return result;
}

uint16_t Group::execute() {
    do {
        // Zero means "keep running", so a command that valid refuses is dropped here and the loop
        // goes on.
        endState = 0;
        do {
            Event event;
            getEvent(event);
            handleEvent(event);
            // Returns without asking valid: a view that refused would otherwise keep the loop
            // going with no input left to change its mind.
            if (InputEnded()) return endState = cmCancel;
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void Group::endModal(uint16_t command) {
    if (getState(sfModal)) {
        endState = command;
    } else {
        View::endModal(command);
    }
}

bool Group::valid(uint16_t command) {
    if (command == cmReleasedFocus) return canReleaseFocus();
    // A view may ask first ("Sauve ?"): the box goes into this list, and a
    // view may close others meanwhile.
    bool accepted = true;
    forEach([&](View* v) { accepted = accepted && v->valid(command); });
    return accepted;
}

void Group::routeTo(View* view, Event& event) {
    if (!view || event.what == evNothing) return;
    // A disabled view is cut off from mouse and keys but still gets the other events, such as
    // broadcasts.
    if (view->getState(sfDisabled) && (event.what & (kPositionalEvents | kFocusedEvents))) return;
    if (!(view->eventMask & event.what)) return;
    view->handleEvent(event);
}

void Group::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evNothing) return;
    if (event.what & kFocusedEvents) {
        // A handler that clears the event ends the routing, since routeTo ignores evNothing.
        // Otherwise a current view with ofPreProcess gets the same event twice and can tell the
        // passes apart by phase.
        phase = Phase::PreProcess;
        forEach([&](View* v) {
            if (v->options & ofPreProcess) routeTo(v, event);
        });
        phase = Phase::Focused;
        routeTo(current, event);
        phase = Phase::PostProcess;
        forEach([&](View* v) {
            if (v->options & ofPostProcess) routeTo(v, event);
        });
        phase = Phase::Focused;
    } else if (event.what & kPositionalEvents) {
        phase = Phase::Focused;
        routeTo(firstThat([&](View* v) { return v->containsMouse(event); }), event);
    } else {
        phase = Phase::Focused;
        forEach([&](View* v) { routeTo(v, event); });
    }
}

void Group::draw() {
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) DrawChild(**it);
}

void Group::changeBounds(const Rect& bounds) {
    // Taken before setBounds overwrites size. Growing from 40x10 to 50x12 gives (10, 2) for
    // calcBounds; a plain move gives (0, 0) and leaves the children's bounds alone.
    const Point delta = bounds.size() - size;
    setBounds(bounds);
    if (delta != Point{}) {
        forEach([&](View* v) {
            Rect r;
            v->calcBounds(r, delta);
            v->changeBounds(r);
        });
    }
    drawView();
}

void Group::setState(uint16_t mask, bool enable) {
    const uint16_t before = state;
    View::setState(mask, enable);
    if (state == before) return;
    if (mask & (sfActive | sfDragging)) {
        const uint16_t passed = mask & (sfActive | sfDragging);
        forEach([&](View* v) { v->setState(passed, enable); });
    }
    if ((mask & sfFocused) && current) current->setState(sfFocused, enable);
    if (mask & sfExposed) {
        forEach([&](View* v) {
            if (v->getState(sfVisible)) v->setState(sfExposed, enable);
        });
    }
}

uint16_t Group::getHelpCtx() {
    if (getState(sfDragging)) return hcDragging;
    const uint16_t h = current ? current->getHelpCtx() : hcNoContext;
    return h != hcNoContext ? h : helpCtx;
}

}  // namespace vx
