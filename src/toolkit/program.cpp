/*
 * Turns console input into events, hands them to the modal loops and keeps the screen drawn.
 * getEvent() is the hub: it serves the pending slot, then the main-loop slot, then the queue that
 * takeInput() fills, and with all of these empty it runs idle() once before a later fetch may
 * sleep. It redraws just before the wait, so the changes made by a batch of events reach the
 * screen together. inputTimeoutMs() folds idle work, deadlines, watches and auto-repeat into one
 * wait, and tellWatches() then passes on what the wait brought.
 */
#include "toolkit/program.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/host_texts.h"
#include "platform/keys.h"
#include "platform/monotonic_clock.h"
#include "toolkit/desktop.h"
#include "toolkit/screen_draw.h"
#include "toolkit/window.h"

namespace vx {
namespace {

Program* application = nullptr;

}  // namespace

Program* TheApplication() {
    return application;
}

// The bounds are clamped up to the minimum so that the first layout has room, while resizeScreen()
// below takes the real size. A 60 x 20 console thus gets views laid out for 80 x 23, a 60 x 20
// buffer and tooSmall_ set.
Program::Program(Console& console, ScreenKind kind)
    : Group(Rect(0, 0, std::clamp(console.width(), kMinScreenSize.x, kMaxScreenSize.x),
                 std::clamp(console.height(), kMinScreenSize.y, kMaxScreenSize.y))),
      console_(console),
      screenKind_(kind),
      now_(MonotonicMilliseconds) {
    application = this;
    SetActiveConsole(&console);
    SetInputEnded(false);
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    resizeScreen(console.width(), console.height());
}

Program::~Program() {
    // Views may reach the application while they are destroyed.
    current = nullptr;
    while (!views().empty()) destroy(views().front());
    // A program constructed later has overwritten these globals, so each is cleared only while it
    // still names this object or its console.
    if (application == this) application = nullptr;
    if (ActiveConsole() == &console_) SetActiveConsole(nullptr);
}

void Program::initialize() {
    if (initialized_) return;
    // Set before the creation operations run, so that one of them reaching initialize() again
    // returns at once.
    initialized_ = true;
    // The lower right corner is exclusive: in an 80 x 25 extent the menu bar gets row 0, the
    // desktop rows 1 to 23 and the status line row 24. The desktop goes in first because
    // installSlot() places a new bar relative to it.
    const Rect r = getExtent();
    if (Desktop* desk = initDesktop(Rect(r.a.x, r.a.y + 1, r.b.x, r.b.y - 1))) {
        desktop_ = desk;
        desktop_->growMode = gfGrowHiX | gfGrowHiY;
        insert(desktop_);
    }
    setStatusLine(initStatusLine(Rect(r.a.x, r.b.y - 1, r.b.x, r.b.y)));
    setMenuBar(initMenuBar(Rect(r.a.x, r.a.y, r.b.x, r.a.y + 1)));
}

uint16_t Program::run() {
    initialize();
    return execute();
}

Desktop* Program::initDesktop(const Rect& bounds) {
    return new Desktop(bounds);
}
View* Program::initMenuBar(const Rect&) {
    return nullptr;
}
View* Program::initStatusLine(const Rect&) {
    return nullptr;
}
void Program::outOfMemory() {}

void Program::remove(View* view) {
    if (view == desktop_) desktop_ = nullptr;
    if (view == menuBar_) menuBar_ = nullptr;
    if (view == statusLine_) statusLine_ = nullptr;
    Group::remove(view);
}

// Puts a view into the place its predecessor had among the children, or next to the desktop when
// the slot was empty. The old view is only unlinked here; its ownership is the caller's affair.
void Program::installSlot(View*& slot, View* view, uint8_t mode) {
    View* inFront = nullptr;
    if (slot) {
        // Read before remove(), after which the old view has no neighbour to mark the place.
        inFront = slot->nextView();
        // A copy is needed because remove() sets the member that `slot` refers to back to nullptr.
        View* old = slot;
        remove(old);
    } else if (desktop_) {
        inFront = desktop_->nextView();
    }
    slot = view;
    if (!view) return;
    view->growMode = mode;
    if (inFront && contains(inFront)) {
        insertBefore(view, inFront);
    } else {
        insert(view);
    }
}

// `old` takes ownership before installSlot() empties the slot, so the view taken out is destroyed
// unless the caller keeps the result. Without the early return, passing the installed bar would
// hand out an owning pointer to a view that is still in the tree.
std::unique_ptr<View> Program::setMenuBar(View* bar) {
    if (bar == menuBar_) return nullptr;  // installed already: nothing taken out
    std::unique_ptr<View> old(menuBar_);
    installSlot(menuBar_, bar, gfGrowHiX);
    return old;
}

std::unique_ptr<View> Program::setStatusLine(View* line) {
    if (line == statusLine_) return nullptr;
    std::unique_ptr<View> old(statusLine_);
    // Both vertical edges follow the bottom of the screen, which keeps the line one row high
    // there, while its right edge follows the width.
    installSlot(statusLine_, line, gfGrowLoY | gfGrowHiX | gfGrowHiY);
    return old;
}

void Program::putEvent(const Event& event) {
    pending_ = event;
}

void Program::postToMainLoop(const Event& event) {
    mainLoopEvent_ = event;
}

void Program::getEvent(Event& event) {
    bool typed = false;
    if (pending_.what != evNothing) {
        event = pending_;
        pending_ = Event{};
        idleOwed_ = true;
    } else if (mainLoopEventWaiting() && innermostModal() == this) {
        event = mainLoopEvent_;
        mainLoopEvent_ = Event{};
        idleOwed_ = true;
    } else {
        // Asleep only once the idle step has seen the last batch through.
        const bool waits = input_.empty() && !InputEnded() && !idleOwed_;
        if (waits) {
            // Drawn before the wait, which may have no time limit; otherwise the last changes
            // would stay unseen until the next input.
            refresh();
            std::vector<InputEvent> arrived;
            std::vector<int> descriptors;
            // Collected afresh for each wait, since watches come and go and may change their
            // descriptor.
            for (const OutsideWatch* watch : watches_)
                if (watch->watchedDescriptor() >= 0)
                    descriptors.push_back(watch->watchedDescriptor());
            console_.watchDescriptors(std::move(descriptors));
            // A false result ends the input, but whatever was put into `arrived` is still queued
            // and shown to the watches.
            if (!console_.readInput(inputTimeoutMs(), arrived)) SetInputEnded(true);
            for (const InputEvent& input : arrived) takeInput(input);
            tellWatches(arrived);
        }
        event = Event{};
        if (!input_.empty()) {
            event = input_.front();
            input_.pop_front();
            idleOwed_ = true;
            // Marks console input alone, so that events from the two slots still pass the filter
            // at the end while the screen is too small.
            typed = true;
        } else {
            // No report stands behind evMouseAuto: it is made up when a wait brought nothing for
            // the queue while a button is held, at the last known position.
            if (waits && buttons_ != 0 && !InputEnded()) {
                event.what = evMouseAuto;
                event.mouse.where = lastMouse_;
                event.mouse.buttons = buttons_;
            }
            // Also beside evMouseAuto: a release the terminal never reported
            // must not stop the clock.
            idleOwed_ = false;
            idle();
        }
    }
    if (statusLine_) {
        // Its keys keep working while it is hidden (a full-screen layout).
        if (event.what == evKeyDown) {
            statusLine_->handleEvent(event);
        } else if (event.what == evMouseDown &&
                   firstThat([&](View* v) { return v->containsMouse(event); }) == statusLine_) {
            statusLine_->handleEvent(event);
            // The press was the status line's, used or not: it must not reach
            // it a second time through the routing.
            if (event.what == evMouseDown) event = Event{};
        }
    }
    // Typed blind, while the screen cannot show the views: only quitting counts.
    if (typed && tooSmall_ &&
        !(event.what == evCommand && quitsWhenTooSmall(event.message.command)))
        event = Event{};
}

bool Program::quitsWhenTooSmall(uint16_t command) const {
    return command == cmQuit;
}

// A missing deadline counts as UINT64_MAX and so loses every comparison. With the clock at 1000,
// an idle deadline of 1300, a watch due at 1200 and a button held with a 50 ms repeat, the
// earliest is 1050 and the result is 50.
int Program::inputTimeoutMs() {
    if (!idleWork_.empty()) return 0;  // look for input, then take the next step
    std::optional<uint64_t> due = idleDeadline();
    for (const OutsideWatch* watch : watches_)
        if (const std::optional<uint64_t> look = watch->nextLook())
            due = std::min(due.value_or(UINT64_MAX), *look);
    const uint64_t now = now_();
    if (buttons_ != 0) due = std::min(due.value_or(UINT64_MAX), now + uint64_t(autoRepeatMs));
    if (!due) return -1;
    // Compared before subtracting, because the unsigned difference would wrap for a deadline
    // already past; that case gives 0. A deadline too far off for an int is capped: the wait ends
    // early and the next fetch computes it again.
    return int(std::min<uint64_t>(*due > now ? *due - now : 0, INT32_MAX));
}

void Program::tellWatches(const std::vector<InputEvent>& arrived) {
    // A copy: a look may add or remove watches.
    for (OutsideWatch* watch : std::vector<OutsideWatch*>(watches_)) {
        // An earlier look in this pass may have removed this watch and its owner destroyed it, so
        // the pointer is looked up in the live list before it is used.
        if (std::find(watches_.begin(), watches_.end(), watch) == watches_.end()) continue;
        const int descriptor = watch->watchedDescriptor();
        const std::optional<uint64_t> look = watch->nextLook();
        const bool ready =
            (descriptor >= 0 && std::any_of(arrived.begin(), arrived.end(),
                                            [descriptor](const InputEvent& input) {
                                                return input.type == InputEvent::Type::Readable &&
                                                       input.descriptor == descriptor;
                                            })) ||
            (look && *look <= now_());
        // A look that was due must move nextLook() on or drop it. Otherwise inputTimeoutMs() keeps
        // returning 0 and the program spins instead of sleeping.
        if (ready) watch->lookNow();
    }
}

// Adding a watch twice has no effect. Only its address is kept, so the object must stay where it
// is until removeWatch().
void Program::addWatch(OutsideWatch& watch) {
    if (std::find(watches_.begin(), watches_.end(), &watch) == watches_.end())
        watches_.push_back(&watch);
}

void Program::removeWatch(OutsideWatch& watch) {
    std::erase(watches_, &watch);
}

void Program::takeInput(const InputEvent& input) {
    // Applied at once instead of being queued, so events that arrived earlier in the same batch
    // are handled in the new layout.
    if (input.type == InputEvent::Type::Resize) {
        resizeScreen(input.width, input.height);
        return;
    }
    // Nothing clicked or pasted blind reaches the views while the screen
    // cannot show them; keys go on to the status line, for those that quit.
    if (tooSmall_ && input.type != InputEvent::Type::Key) return;
    Event event;
    switch (input.type) {
        case InputEvent::Type::Key:
            event.what = evKeyDown;
            event.keyDown.keyCode = input.key.keyCode;
            event.keyDown.shiftState = input.key.shiftState;
            break;
        case InputEvent::Type::Paste:
            event.what = evPaste;
            event.paste = input.paste;
            event.pasteLacking = input.pasteLacking;
            break;
        case InputEvent::Type::Mouse: {
            const MouseInput& m = input.mouse;
            event.mouse.where = {m.x, m.y};
            event.mouse.shiftState = m.shiftState;
            switch (m.kind) {
                case MouseInput::Kind::Down: {
                    event.what = evMouseDown;
                    // buttons_ still holds the state before this report, as it is updated after
                    // the switch. With 0x01 held and 0x03 reported, 0x02 is the button newly
                    // pressed.
                    const uint8_t pressed = uint8_t(m.buttons & ~buttons_);
                    const uint64_t t = now_();
                    // Presses of one button on one cell at 1000 and 1300 ms make a double click,
                    // since 300 is within 400. The stored time then becomes 0, so a press at 1500
                    // is single again and one at 1700 pairs with it.
                    event.mouse.doubleClick = pressed != 0 && pressed == lastDownButtons_ &&
                                              event.mouse.where == lastDownWhere_ &&
                                              t - lastDownTime_ <= uint64_t(doubleClickMs);
                    // A third press starts over rather than making another double click.
                    lastDownTime_ = event.mouse.doubleClick ? 0 : t;
                    lastDownButtons_ = pressed;
                    lastDownWhere_ = event.mouse.where;
                    break;
                }
                case MouseInput::Kind::Up:
                    event.what = evMouseUp;
                    break;
                case MouseInput::Kind::Move:
                    event.what = evMouseMove;
                    break;
                case MouseInput::Kind::WheelUp:
                case MouseInput::Kind::WheelDown:
                    event.what = evMouseWheel;
                    event.mouse.wheel = m.kind == MouseInput::Kind::WheelUp ? -1 : 1;
                    break;
            }
            // A wheel report leaves the held buttons alone, so turning the wheel during a drag
            // neither ends the auto-repeat nor loses the button; the wheel event carries the
            // remembered state.
            if (event.what != evMouseWheel) buttons_ = m.buttons;
            event.mouse.buttons = event.what == evMouseWheel ? buttons_ : m.buttons;
            lastMouse_ = event.mouse.where;
            break;
        }
        case InputEvent::Type::Resize:
        case InputEvent::Type::Readable:  // for the watches
            return;
    }
    input_.push_back(std::move(event));
}

void Program::resizeScreen(int width, int height) {
    // The lower limit is 0, not the minimum layout size, so that the buffer matches a small
    // terminal and the notice can be cut to it.
    width = std::clamp(width, 0, kMaxScreenSize.x);
    height = std::clamp(height, 0, kMaxScreenSize.y);
    screen_.resize(width, height);
    tooSmall_ = width < kMinScreenSize.x || height < kMinScreenSize.y;
    if (!tooSmall_) {
        // Skipped while the screen is too small: the views keep their last usable bounds until
        // there is room again.
        changeBounds(Rect(0, 0, width, height));
        BringBackIntoSight(*this);  // the desktop sees to its own windows
    } else {
        // takeInput() drops mouse reports from here on, so the release of a held button would go
        // unnoticed and the auto-repeat would never stop.
        buttons_ = 0;
    }
    RequestRedraw();
}

void Program::changeBounds(const Rect& bounds) {
    Group::changeBounds(bounds);
}

void Program::refresh(bool force) {
    // The request is taken first even when `force` is set; with the tests the other way round, a
    // forced draw would leave it standing and the next call would draw the same again.
    if (!TakeRedrawRequest() && !force) return;
    screen_.fill(Cell{' ', 0x07});
    if (tooSmall_) {
        // DrawTree(), which places the cursor, does not run on this path, so the old cursor state
        // is reset here.
        screen_.cursor = CursorState{};
        const std::string notice = HostTextString(HostText::ScreenTooSmall);
        for (int x = 0; x < int(notice.size()) && x < screen_.width(); ++x)
            screen_.put(x, 0, Cell{uint8_t(notice[size_t(x)]), 0x07});
    } else {
        DrawTree(*this, screen_);
    }
    console_.present(screen_);
}

const Palette& Program::getPalette() const {
    return DefaultAppPalette(screenKind_);
}

void Program::handleEvent(Event& event) {
    if (event.what == evKeyDown && desktop_) {
        for (int n = 1; n <= 9; ++n) {
            if (event.keyDown.keyCode != kb::AltDigit(n)) continue;
            // The window that takes the number clears the broadcast, and that is how the key is
            // known to be used. If none does, the key goes on through the group like any other.
            Event select = Event::command(evBroadcast, cmSelectWindowNum);
            select.message.infoInt = n;
            desktop_->handleEvent(select);
            if (select.what == evNothing) clearEvent(event);
            break;
        }
    }
    Group::handleEvent(event);
    // Checked after the group has routed the event, so a view that clears cmQuit keeps the program
    // running.
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void Program::idle() {
    if (desktop_) {
        if (desktop_->hasTileableView()) {
            enableCommand(cmTile);
            enableCommand(cmCascade);
        } else {
            disableCommand(cmTile);
            disableCommand(cmCascade);
        }
    }
    // Comes after the tile commands are set, so that a change to them is announced in the same
    // pass.
    if (takeCommandSetChanged()) broadcast(this, cmCommandSetChanged);
    // A copy: a step may add or remove work.
    for (IdleWork* work : std::vector<IdleWork*>(idleWork_))
        if (std::find(idleWork_.begin(), idleWork_.end(), work) != idleWork_.end() &&
            !work->idleStep())
            removeIdleWork(*work);
}

// While any work is registered, inputTimeoutMs() returns 0 and the program polls instead of
// sleeping. Steps should be short, since input waits for them, and the last one must return false.
void Program::addIdleWork(IdleWork& work) {
    if (std::find(idleWork_.begin(), idleWork_.end(), &work) == idleWork_.end())
        idleWork_.push_back(&work);
}

void Program::removeIdleWork(IdleWork& work) {
    std::erase(idleWork_, &work);
}

std::optional<uint64_t> Program::idleDeadline() {
    return std::nullopt;
}

// Takes charge of the argument: it may be deleted here, so callers must go on with the returned
// pointer alone.
View* Program::validView(View* view) {
    if (!view) {
        outOfMemory();
        return nullptr;
    }
    if (!view->valid(cmValid)) {
        delete view;
        return nullptr;
    }
    return view;
}

// Follows the chain of current views down to its end and remembers the last modal one. It cannot
// stop at the first view that is not modal, because a modal dialog may sit inside a group that is
// not.
View* Program::innermostModal() {
    View* top = this;
    for (View* v = this;;) {
        auto* group = dynamic_cast<Group*>(v);
        if (!group || !group->current) break;
        v = group->current;
        if (v->getState(sfModal)) top = v;
    }
    return top;
}

Group* Program::boxOwner() {
    View* modal = innermostModal();
    // A dialog running inside the desktop has the desktop as its owner, not this program, so it
    // fails the test and the next box joins it there.
    if (!desktop() || (modal != this && modal->owner() == this && modal != desktop())) return this;
    return desktop();
}

uint16_t Program::helpContext() {
    View* top = innermostModal();
    uint16_t context = top->getHelpCtx();
    // For a modal view below the program the walk ends at the program itself, whose helpCtx
    // ScopedHelpContext sets; that value serves when nothing nearer names a context.
    for (View* v = top->owner(); context == hcNoContext && v; v = v->owner()) context = v->helpCtx;
    return context;
}

void Program::suspend() {
    console_.suspend();
}

void Program::resume() {
    console_.resume();
    RequestRedraw();
    refresh(true);
}

void Program::showUserScreen() {
    if (!console_.hasUserScreen()) return;
    console_.restoreUserScreen();
    console_.watchDescriptors({});  // their news waits until the desktop is back
    bool pressed = false;
    std::vector<InputEvent> arrived;
    // getEvent() does not run during this loop, so idle steps, watches and auto-repeat stand
    // still. Input other than keys and size changes is thrown away.
    while (!pressed && console_.readInput(-1, arrived)) {
        for (const InputEvent& input : arrived) {
            if (input.type == InputEvent::Type::Key) pressed = true;
            // The size still counts once the desktop is back.
            if (input.type == InputEvent::Type::Resize) takeInput(input);
        }
        arrived.clear();
    }
    // Without a key, the loop ends only because readInput() returned false, which means that the
    // input is over.
    if (!pressed) SetInputEnded(true);
    console_.saveUserScreen();
    RequestRedraw();
    refresh(true);
}

}  // namespace vx
