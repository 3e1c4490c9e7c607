// The application object: the root group covering the screen. It owns the
// desktop, the menu bar and the status line, fetches events from the
// console, keeps the screen drawn, and runs the main modal loop.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "toolkit/group.h"
#include "toolkit/history_list.h"
#include "toolkit/idle_work.h"
#include "toolkit/outside_watch.h"

namespace vx {

class Desktop;

// Layouts need at least this much; a smaller console shows a notice.
inline constexpr Point kMinScreenSize{80, 23};
// Far above any real screen: a terminal that reports more is drawn within
// it (a 65535 x 65535 report would otherwise cost gigabytes).
inline constexpr Point kMaxScreenSize{1000, 500};

class Program : public Group {
  public:
    explicit Program(Console& console, ScreenKind kind = ScreenKind::Color);
    // Virtual operations, in this order: destruction, event fetching,
    // palette, event handling, idle step, menu-bar creation, status-line
    // creation, out-of-memory report.
    ~Program() override;
    // The pending event first, then the console's input. The status line
    // sees every key (also while hidden) and every click on it first (it
    // turns its keys into commands), in every modal loop. When no event is
    // there, calls idle() and returns evNothing: once after each batch of
    // events, before it sleeps, and again when it wakes with nothing to read.
    // It sleeps until input, a signal or idleDeadline().
    void getEvent(Event& event) override;
    // DefaultAppPalette(screenKind()); subclasses supply their own 87 entries.
    const Palette& getPalette() const override;
    // cmQuit ends the main loop (once valid(cmQuit) holds for every view);
    // Alt+1..Alt+9 select the window of that number.
    void handleEvent(Event& event) override;
    // Broadcasts cmCommandSetChanged after a change of the command set,
    // enables cmTile/cmCascade only while the desktop holds a visible
    // tileable view, and runs one step of each piece of idle work.
    virtual void idle();
    // Idle work to run until its step says it is done; removing it before
    // then (its owner going away) is the owner's duty.
    void addIdleWork(IdleWork& work);
    void removeIdleWork(IdleWork& work);
    // Watches whose descriptor or time wakes the program; removing one is
    // its owner's duty.
    void addWatch(OutsideWatch& watch);
    void removeWatch(OutsideWatch& watch);
    // When idle() next has work that no input brings (a clock's next change,
    // a notice's end), on currentTime()'s clock; nullopt when it has none.
    // Overrides take the earliest of theirs and the base class's.
    virtual std::optional<uint64_t> idleDeadline();
    // Creation of the menu bar (top row) and of the status line (bottom
    // row); nullptr for none. The program owns what they return.
    virtual View* initMenuBar(const Rect& bounds);
    virtual View* initStatusLine(const Rect& bounds);
    virtual void outOfMemory();
    virtual Desktop* initDesktop(const Rect& bounds);
    // While the screen is too small, a typed key counts only when the
    // status line turns it into one of these commands (cmQuit here).
    virtual bool quitsWhenTooSmall(uint16_t command) const;

    // Builds the desktop, menu bar and status line through the creation
    // operations. A subclass calls it at the end of its constructor (so that
    // its overrides are used); run() calls it when nobody did.
    void initialize();
    // Runs the main loop until cmQuit is accepted (or the input ends).
    uint16_t run();

    Desktop* desktop() const { return desktop_; }
    View* menuBar() const { return menuBar_; }
    View* statusLine() const { return statusLine_; }
    // Installs another menu bar (nullptr: none) in the place of the current
    // one and hands back the one taken out (dropped, it is destroyed).
    std::unique_ptr<View> setMenuBar(View* bar);
    std::unique_ptr<View> setStatusLine(View* line);
    // Taking out (or deleting) the desktop, menu bar or status line empties
    // its slot.
    void remove(View* view) override;

    // One pending slot: each put overwrites what was there.
    void putEvent(const Event& event) override;
    // An event for the main loop (a command of the start-up file, say):
    // one slot of its own, each post overwriting it. It waits, after the
    // pending event, until no modal view runs, so that a dialog shown
    // meanwhile cannot swallow it; open menus close for it.
    void postToMainLoop(const Event& event);
    bool mainLoopEventWaiting() const { return mainLoopEvent_.what != evNothing; }
    // Either slot holds an event.
    bool hasPendingEvent() const { return pending_.what != evNothing || mainLoopEventWaiting(); }
    // The view running the innermost modal loop on the focused chain (this
    // program when only the main loop runs).
    View* innermostModal();
    // Where a box or dialog opened now runs: the desktop, or this program
    // while a view runs modally in front of the desktop (the full-screen
    // help), so that the box shows above it and gets the keys.
    Group* boxOwner();

    // nullptr, after the out-of-memory report, for a view that failed to be
    // made; nullptr, destroying it, for one whose valid(cmValid) fails.
    View* validView(View* view);
    // The help context of the focused view of the innermost modal run,
    // falling back to its owners' own contexts.
    uint16_t helpContext();

    // Draws now (when anything asked for it, or always with force) and
    // hands the screen to the console.
    void refresh(bool force = false);
    const ScreenBuffer& screen() const { return screen_; }
    ScreenKind screenKind() const { return screenKind_; }
    Console& console() { return console_; }
    bool screenTooSmall() const { return tooSmall_; }

    // Around a child program: the console hands the terminal over and takes
    // it back; the whole screen is drawn again afterwards.
    void suspend();
    void resume();
    // Shows the user screen (the terminal's normal screen, with what the
    // programs printed) until a key is pressed, then the desktop again. The
    // key is used up. Nothing happens on a console without such a screen.
    void showUserScreen();

    // Milliseconds from any fixed point; tests replace it to make time pass.
    using TimeSource = std::function<uint64_t()>;
    void setTimeSource(TimeSource source) { now_ = std::move(source); }
    uint64_t currentTime() const { return now_(); }
    // The input lines' history lists, kept for the application's life.
    HistoryLists& history() { return history_; }

    int autoRepeatMs = 50;    // evMouseAuto comes this often while a button is held
    int doubleClickMs = 400;  // two presses within this, at one place, are a double click

  protected:
    void changeBounds(const Rect& bounds) override;

  private:
    void takeInput(const InputEvent& input);
    // Tells the watches whose descriptor is ready or whose time came.
    void tellWatches(const std::vector<InputEvent>& arrived);
    // How long the wait for input may last: until the earliest deadline
    // (auto-repeat included), or -1 for as long as nothing comes.
    int inputTimeoutMs();
    void resizeScreen(int width, int height);
    void installSlot(View*& slot, View* view, uint8_t growMode);

    Console& console_;
    ScreenKind screenKind_;
    ScreenBuffer screen_;
    Desktop* desktop_ = nullptr;
    View* menuBar_ = nullptr;
    View* statusLine_ = nullptr;
    bool initialized_ = false;
    bool tooSmall_ = false;
    Event pending_;
    Event mainLoopEvent_;
    std::deque<Event> input_;
    // An event was delivered since the last idle step: the next fetch that
    // finds none runs idle() instead of sleeping.
    bool idleOwed_ = true;
    std::vector<IdleWork*> idleWork_;
    std::vector<OutsideWatch*> watches_;
    TimeSource now_;
    HistoryLists history_;
    // Mouse memory for double clicks and auto-repeat.
    Point lastMouse_;
    uint8_t buttons_ = 0;
    uint8_t lastDownButtons_ = 0;
    Point lastDownWhere_{-1, -1};
    uint64_t lastDownTime_ = 0;
};

// The one application object, or nullptr while there is none.
Program* TheApplication();

}  // namespace vx
