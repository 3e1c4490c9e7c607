// A group owns views, draws them back to front, routes events to them and
// runs modal loops. Views are kept front-most first; insertion order is the
// reverse, and Tab follows insertion order.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/view.h"

namespace vx {

enum class Phase : uint8_t { Focused, PreProcess, PostProcess };

class Group : public View {
  public:
    explicit Group(const Rect& bounds);
    // Destroys every view still inserted.
    ~Group() override;

    // Inserts in front of all others; the group owns `view` until it is
    // removed. A selectable view with no selectable view in front of it
    // becomes the current one, unless the current one runs modally.
    void insert(View* view);
    template <class T>
    T* insert(std::unique_ptr<T> view) {
        T* raw = view.release();
        insert(raw);
        return raw;
    }
    // Inserts just in front of `target` (nullptr: at the back).
    void insertBefore(View* view, View* target);
    // Takes the view out; the caller owns it again.
    virtual void remove(View* view);
    // Removes and deletes.
    void destroy(View* view);

    // Front-most first.
    const std::vector<View*>& views() const { return views_; }
    bool empty() const { return views_.empty(); }
    // Calls `f` for each view, front-most first; views removed meanwhile are
    // skipped safely.
    template <class F>
    void forEach(F f) {
        const std::vector<View*> snapshot = views_;
        for (View* v : snapshot)
            if (contains(v)) f(v);
    }
    // The first view, front-most first, for which `pred` holds.
    template <class P>
    View* firstThat(P pred) const {
        for (View* v : views_)
            if (pred(v)) return v;
        return nullptr;
    }
    bool contains(const View* view) const;

    // The selected view (it holds the focus when the group does).
    View* current = nullptr;
    // Set while handleEvent runs a phase, for views that act on it.
    Phase phase = Phase::Focused;

    // Selects the next (or previous) selectable view in insertion order,
    // wrapping round. Returns false when none other would take it.
    bool selectNext(bool forwards);
    void setCurrent(View* view);
    // Whether the current view may lose the focus.
    bool canReleaseFocus();

    // Inserts `view` if it is not yet (removing it again afterwards), makes
    // it current and runs its modal loop. Returns the command that ended it.
    // Meanwhile this group is on the focused chain, even when a modal run
    // of an owner (an open menu bar) holds the focus: the view gets the keys
    // and the help context; each owner gets its current view back after.
    uint16_t execView(View* view);
    // The modal loop: fetches events through getEvent and handles them
    // until endModal was called with a command that valid() accepts. When
    // the input has ended for good the loop ends with cmCancel.
    uint16_t execute() override;
    void endModal(uint16_t command) override;
    // cmReleasedFocus asks the current view only; any other command asks
    // every view.
    bool valid(uint16_t command) override;

    void handleEvent(Event& event) override;
    void draw() override;
    void changeBounds(const Rect& bounds) override;
    void setState(uint16_t mask, bool enable) override;
    uint16_t getHelpCtx() override;

    uint16_t endState = 0;

  private:
    friend class View;
    void routeTo(View* view, Event& event);

    std::vector<View*> views_;
};

}  // namespace vx
