/*
 * Runs whole applications on a scripted console. A test queues keys, mouse actions, resizes and
 * pauses, then calls run() or execView(), which plays the script; callbacks queued with then()
 * look at the program, or act on it, at that point. Steps therefore have to be queued before the
 * call that plays them. run() also returns when the script is used up, so a test needs no quit
 * command. Most tests share the AppScreen fixture, whose clock is the console's own, and the last
 * one plays thousands of pseudo-random steps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "harness/screen_console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/status_line.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using test::ScreenConsole;

constexpr uint16_t cmFromStatus = 300;

// Stands in for the status line: F9 becomes a command, wherever it is typed.
struct FakeStatusLine : View {
    // Being asked before the focused view is what lets F9 be translated first; otherwise a modal
    // box would record the plain key.
    explicit FakeStatusLine(Rect r) : View(r) { options |= ofPreProcess; }
    void handleEvent(Event& event) override {
        if (event.what == evKeyDown && event.keyDown.keyCode == kb::F9) {
            // The event is rewritten and not cleared, so it travels on to the other views as a
            // command.
            event = Event::command(evCommand, cmFromStatus);
        }
    }
    void draw() override { writeStr(0, 0, "status", 2); }
};

// Stands in for the menu bar: counts the cmMenu commands that reach it.
struct FakeMenuBar : View {
    explicit FakeMenuBar(Rect r) : View(r) { options |= ofPostProcess; }
    void handleEvent(Event& event) override {
        if (event.what == evCommand && event.message.command == cmMenu) {
            ++opened;
            clearEvent(event);
        }
    }
    void draw() override { writeStr(0, 0, "menu", 2); }
    int opened = 0;
};

// Notes each event before Group passes it on, so that one cleared by a subview is still in the
// list. Broadcasts are left out, which keeps the expected lists short.
struct Recorder : Group {
    explicit Recorder(Rect r) : Group(r) {}
    void handleEvent(Event& event) override {
        if (event.what != evNothing && event.what != evBroadcast) events.push_back(event);
        if (event.what == evCommand && event.message.command == cmFromStatus) endModal(cmOK);
        Group::handleEvent(event);
    }
    std::vector<Event> events;
};

struct TestApp : Application {
    // initialize() has to run here and not in the base constructor. By now virtual calls reach the
    // overrides below, and bar has already had its nullptr, so the pointer stored by initMenuBar
    // is not wiped afterwards.
    explicit TestApp(Console& console) : Application(console) { initialize(); }
    View* initMenuBar(const Rect& r) override { return bar = new FakeMenuBar(r); }
    View* initStatusLine(const Rect& r) override { return new FakeStatusLine(r); }
    void idle() override {
        Application::idle();
        ++idles;
    }
    std::optional<uint64_t> idleDeadline() override { return deadline; }
    // The bar made by initMenuBar. setMenuBar does not update it, so after a replacement ask
    // menuBar() instead.
    FakeMenuBar* bar = nullptr;
    int idles = 0;
    std::optional<uint64_t> deadline;
};

struct AppScreen : ::testing::Test {
    // Declared before app, which is built on it and has to be destroyed first.
    ScreenConsole console;
    TestApp app{console};
    // Double clicks and deadlines are then measured in scripted time, so the results do not depend
    // on the speed of the machine.
    AppScreen() { app.setTimeSource(console.clock()); }
};

TEST_F(AppScreen, LayoutHasMenuBarDesktopAndStatusLine) {
    app.run();
    EXPECT_EQ(console.text(0, 0, 6), "menu  ");
    EXPECT_EQ(console.text(0, 1, 3), "░░░");
    EXPECT_EQ(console.text(0, 24, 6), "status");
    EXPECT_EQ(console.attrAt(0, 1), 0x71);   // application entry 1
    EXPECT_EQ(console.attrAt(0, 24), 0x70);  // entry 2
}

TEST_F(AppScreen, StatusLineTranslatesKeysInsideModalRuns) {
    Recorder box(Rect(10, 5, 40, 10));
    app.statusLine()->hide();  // a full-screen layout: its keys still work
    console.key(kb::F2).key(kb::F9);
    // box is a local object: execView runs it without taking ownership.
    EXPECT_EQ(app.execView(&box), cmOK);
    ASSERT_EQ(box.events.size(), 2u);
    EXPECT_EQ(box.events[0].what, evKeyDown);
    EXPECT_EQ(box.events[1].what, evCommand);
}

TEST_F(AppScreen, PostedCommandReachesMenuBarEvenWhenDisabled) {
    View::disableCommand(cmMenu);
    app.putEvent(Event::command(evCommand, cmMenu));
    app.run();
    EXPECT_EQ(app.bar->opened, 1);
    // The set of disabled commands is shared by all views and outlives this application, so a
    // command left disabled would affect later tests.
    View::enableCommand(cmMenu);
}

TEST_F(AppScreen, QuitWaitsForEveryWindowToAgree) {
    struct Unsaved : Window {
        using Window::Window;
        // Other commands are accepted without being counted. The first cmQuit makes asked 1, and 1
        // > 1 refuses; the second makes it 2 and agrees.
        bool valid(uint16_t command) override { return command != cmQuit || ++asked > 1; }
        int asked = 0;
    };
    auto* w = new Unsaved(Rect(0, 0, 20, 6), "U", 1);
    app.desktop()->insert(w);
    bool stillRunning = false;
    console.key(kb::AltX);  // no meaning of its own: the loop goes on
    console.then([&] { app.putEvent(Event::command(evCommand, cmQuit)); }).pause();
    console.then([&] { stillRunning = true; });
    console.then([&] { app.putEvent(Event::command(evCommand, cmQuit)); }).pause();
    // Reached only if the second cmQuit did not end the run.
    console.then([] { FAIL() << "quit was refused"; });
    EXPECT_EQ(app.run(), cmQuit);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(w->asked, 2);
}

TEST_F(AppScreen, ReplacedMenuBarKeepsItsPlaceBehindExtraViews) {
    struct Clock : View {
        explicit Clock(Rect r) : View(r) {}
        void draw() override { writeStr(0, 0, "12:00", 2); }
    };
    app.insert(new Clock(Rect(75, 0, 80, 1)));
    auto* bar = new FakeMenuBar(Rect(0, 0, 80, 1));
    // The old bar comes back detached and owned by the caller. The new one has to take its place
    // in the drawing order: put in front, it would cover the clock, which shares its row.
    std::unique_ptr<View> old = app.setMenuBar(bar);
    EXPECT_EQ(old.get(), app.bar);
    EXPECT_EQ(old->owner(), nullptr);
    app.refresh(true);
    // Column 74 is still the bar's blank; the clock fills columns 75 to 79.
    EXPECT_EQ(console.text(74, 0, 6), " 12:00");
    old.reset();

    app.menuBar()->hide();
    app.refresh();
    EXPECT_EQ(console.text(0, 0, 4), "    ");
    app.setMenuBar(nullptr);
    EXPECT_EQ(app.menuBar(), nullptr);

    // A bar that its owner deletes while installed leaves the slot empty.
    app.setMenuBar(new FakeMenuBar(Rect(0, 0, 80, 1)));
    delete app.menuBar();
    EXPECT_EQ(app.menuBar(), nullptr);
}

TEST_F(AppScreen, DoubleClickIsMarkedByTimeAndPlace) {
    Recorder box(Rect(0, 0, 80, 25));
    console.click(5, 5).wait(100).click(5, 5);    // double
    console.wait(100).click(5, 5);                // a third press starts over
    console.wait(500).click(5, 5);                // too late
    console.wait(100).click(6, 5);                // elsewhere
    console.wait(100).click(6, 5, kRightButton);  // other button
    console.wait(100).click(6, 5, kRightButton);  // double with the right button
    console.key(kb::F9);
    app.execView(&box);
    std::vector<bool> marks;
    std::vector<uint8_t> buttons;
    for (const Event& e : box.events)
        if (e.what == evMouseDown) {
            marks.push_back(e.mouse.doubleClick);
            buttons.push_back(e.mouse.buttons);
        }
    // A double click needs the same cell, the same button and a short gap: a wait of 100 is short
    // enough, one of 500 is not. The third press would match the second on all three counts, but a
    // completed double click is not the start of another.
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, false, false, true}));
    EXPECT_EQ(buttons.back(), kRightButton);
}

TEST_F(AppScreen, WheelIsAScrollStepAndHeldButtonRepeats) {
    Recorder box(Rect(0, 0, 80, 25));
    // Lets all event classes in, so that none is missing from the list of kinds below.
    box.eventMask = 0xFFFF;
    console.wheel(3, 4, true).wheel(3, 4, false);
    // Each pause with the button down yields one evMouseAuto, so two pauses give the two repeats
    // expected.
    console.mouseDown(7, 8).pause().pause().mouseUp(7, 8);
    console.key(kb::F9);
    app.execView(&box);
    std::vector<uint16_t> kinds;
    for (const Event& e : box.events) kinds.push_back(e.what);
    EXPECT_EQ(kinds, (std::vector<uint16_t>{evMouseWheel, evMouseWheel, evMouseDown, evMouseAuto,
                                            evMouseAuto, evMouseUp, evCommand}));
    EXPECT_EQ(box.events[0].mouse.wheel, -1);
    EXPECT_EQ(box.events[1].mouse.wheel, 1);
    EXPECT_EQ(box.events[3].mouse.where, (Point{7, 8}));
}

TEST_F(AppScreen, IdleRunsWhenNoInputArrives) {
    console.pause().pause().pause();
    app.run();
    // A lower bound, because the idle step also runs outside the three pauses, for instance before
    // the first frame.
    EXPECT_GE(app.idles, 3);
}

// The idle step sees each batch of input through before the program
// sleeps, and before the first frame, so that what it changes is drawn.
TEST_F(AppScreen, IdleRunsBeforeEachSleepAndFirstBeforeTheFirstFrame) {
    std::vector<int> idlesSeen;
    const auto seen = [&] { idlesSeen.push_back(app.idles); };
    console.then([&] { EXPECT_EQ(console.frames(), 1); });
    console.then(seen).key(kb::AltX).then(seen).key(kb::F1).key(kb::F2).then(seen);
    console.pause().then(seen);
    app.run();
    // One idle step comes before the first frame. Alt+X makes it 2, F1 and F2 are a batch each and
    // make it 4, and the empty pause makes it 5.
    EXPECT_EQ(idlesSeen, (std::vector<int>{1, 2, 4, 5}));
}

struct SleepCase {
    std::optional<int64_t> deadlineIn;  // from now; none: nothing due
    bool buttonHeld;
    int expectedTimeout;
};

TEST_F(AppScreen, SleepsUntilTheEarliestDeadlineOrForInputAlone) {
    // The earliest limit wins, and -1 means sleeping until input arrives. A deadline 5 ms past
    // gives 0, not a negative number that would sleep forever. A held button limits the sleep to
    // 50 ms so that it can repeat: with a deadline in 20 ms the result is 20, with one in 300 ms
    // it is 50.
    const SleepCase cases[] = {
        {std::nullopt, false, -1}, {300, false, 300}, {-5, false, 0},
        {std::nullopt, true, 50},  {20, true, 20},    {300, true, 50},
    };
    for (const SleepCase& c : cases) {
        app.deadline.reset();
        // The sum is made in signed numbers because the offset may be negative, then goes back to
        // the unsigned type of the clock.
        if (c.deadlineIn) app.deadline = uint64_t(int64_t(console.now()) + *c.deadlineIn);
        if (c.buttonHeld) console.mouseDown(5, 5);
        // No case expects -2, so a callback that never ran shows up as a failure.
        int timeout = -2;
        console.then([&] { timeout = console.lastTimeoutMs(); });
        // The same application serves all the cases; a button left down would shorten the sleep of
        // the next one.
        if (c.buttonHeld) console.mouseUp(5, 5);
        app.run();
        EXPECT_EQ(timeout, c.expectedTimeout) << c.deadlineIn.value_or(-1) << " " << c.buttonHeld;
    }
}

TEST_F(AppScreen, ADeadlineThatPassesWakesTheIdleStep) {
    app.deadline = console.now() + 300;
    int idlesBefore = 0;
    console.then([&] { idlesBefore = app.idles; }).timeout().then([&] {
        // The sleep lasts exactly to the deadline, and the single wake-up brings a single idle
        // step.
        EXPECT_EQ(console.now(), *app.deadline);
        EXPECT_EQ(app.idles, idlesBefore + 1);
    });
    app.run();
}

// A watch on a descriptor is told when it can be read, and only then (the
// program otherwise sleeps with no timeout); one without a descriptor when
// its time comes, which bounds the sleep. A look may take its watch away.
struct CountingWatch final : OutsideWatch {
    // -1 stands for no descriptor; the watch then depends on its time alone.
    int descriptor = -1;
    std::optional<uint64_t> at;
    std::function<void()> onLook;
    int looks = 0;
    int watchedDescriptor() const override { return descriptor; }
    std::optional<uint64_t> nextLook() const override { return at; }
    void lookNow() override {
        ++looks;
        if (onLook) onLook();
    }
};

TEST_F(AppScreen, WatchesWakeTheProgramForTheirDescriptorOrTheirTime) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    CountingWatch byDescriptor, byTime;
    byDescriptor.descriptor = pipeEnds[0];
    byDescriptor.onLook = [&] {
        char c;
        // The byte has to be taken out: the pipe would otherwise stay readable and the watch would
        // be told again, making looks more than 1.
        ASSERT_EQ(::read(pipeEnds[0], &c, 1), 1);
    };
    byTime.at = console.now() + 500;
    // The watch removes itself while it is being told, so the application must cope with its list
    // changing at that moment. Left in place, its past time would keep the sleep at 0.
    byTime.onLook = [&] { app.removeWatch(byTime); };
    app.addWatch(byDescriptor);
    app.addWatch(byTime);
    std::vector<int> watched;
    int firstTimeout = -2, timeout = -2, looksBeforeWrite = -1;
    console.pause().then([&] {
        watched = console.watched();
        firstTimeout = console.lastTimeoutMs();
        looksBeforeWrite = byDescriptor.looks;
        ASSERT_EQ(::write(pipeEnds[1], "x", 1), 1);
    });
    console.pause().timeout().then([&] { timeout = console.lastTimeoutMs(); }).pause();
    app.run();
    // The application belongs to the fixture and outlives this local watch, so the watch has to be
    // taken out before it is destroyed and its descriptor closed.
    app.removeWatch(byDescriptor);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_EQ(watched, std::vector<int>{pipeEnds[0]});
    EXPECT_EQ(firstTimeout, 500);
    EXPECT_EQ(looksBeforeWrite, 0);
    EXPECT_EQ(byDescriptor.looks, 1);
    EXPECT_EQ(byTime.looks, 1);
    EXPECT_EQ(timeout, -1);  // the timed watch gone, only the descriptor is left
}

// A terminal may report any size: what is drawn stays within the bound,
// from the start and after a resize.
TEST(AppScreenBound, AHugeTerminalIsDrawnWithinTheBound) {
    ScreenConsole console(20000, 20000);
    TestApp app{console};
    EXPECT_EQ(app.getBounds(), Rect(0, 0, kMaxScreenSize.x, kMaxScreenSize.y));
    // A size within the bound comes first, so the last one tests a fresh resize that is too large
    // in both directions.
    console.resize(100, 30).resize(65535, 700);
    console.then([&] {
        EXPECT_EQ(app.screen().width(), kMaxScreenSize.x);
        EXPECT_EQ(app.screen().height(), kMaxScreenSize.y);
        EXPECT_EQ(app.getBounds(), Rect(0, 0, kMaxScreenSize.x, kMaxScreenSize.y));
    });
    app.run();
}

// Boxes and menus keep their place when the screen changes: one a smaller
// screen leaves out of sight comes back whole, one still in reach stays put.
TEST_F(AppScreen, WindowsLeftOutOfSightByAResizeComeBack) {
    console.resize(300, 120);
    console.then([&] {
        app.desktop()->insert(new Dialog(Rect(200, 80, 240, 90), "Loin"));
        app.desktop()->insert(new Dialog(Rect(70, 10, 110, 20), "Au bord"));
        app.insert(new Dialog(Rect(150, 60, 190, 70), "Boîte"));
        app.insert(new View(Rect(250, 100, 270, 110)));  // an open menu
    });
    console.resize(100, 30);
    std::vector<Rect> bounds;
    console.then([&] {
        // views() starts with the view inserted last, so "Au bord" comes before "Loin" in the
        // expected list.
        for (const View* v : app.desktop()->views())
            if (dynamic_cast<const Window*>(v)) bounds.push_back(v->getBounds());
        bounds.push_back(app.views()[1]->getBounds());
        bounds.push_back(app.views().front()->getBounds());
    });
    app.run();
    // The first box still shows at column 70 and stays, though its right edge is cut off. The
    // others keep their size and move into the bottom right corner of their owner: "Loin" is 40 by
    // 10 and the desktop is now 100 by 28, which gives (60, 18). The box and the menu owned by the
    // application use all 30 rows and land at row 20.
    EXPECT_EQ(bounds, (std::vector<Rect>{Rect(70, 10, 110, 20), Rect(60, 18, 100, 28),
                                         Rect(60, 20, 100, 30), Rect(80, 20, 100, 30)}));
}

TEST_F(AppScreen, ScreenFollowsTheConsoleSize) {
    auto* w = new Window(Rect(0, 0, 80, 23), "Plein", 1);
    app.desktop()->insert(w);
    console.resize(100, 30);
    console.then([&] {
        EXPECT_EQ(app.getBounds(), Rect(0, 0, 100, 30));
        EXPECT_EQ(app.desktop()->getBounds(), Rect(0, 1, 100, 29));
        EXPECT_EQ(app.statusLine()->getBounds(), Rect(0, 29, 100, 30));
        EXPECT_EQ(app.menuBar()->getBounds(), Rect(0, 0, 100, 1));
        // The window covered the whole desktop and still does: 30 rows less the menu bar and the
        // status line leave 28.
        EXPECT_EQ(w->getBounds(), Rect(0, 0, 100, 28));
        EXPECT_EQ(console.text(0, 29, 6), "status");
    });
    console.resize(80, 24);
    console.then([&] {
        EXPECT_EQ(app.desktop()->getBounds(), Rect(0, 1, 80, 23));
        EXPECT_EQ(console.text(0, 23, 6), "status");
    });
    console.resize(60, 20).key(kb::F9);
    console.then([&] {
        EXPECT_TRUE(app.screenTooSmall());
        EXPECT_EQ(console.frame().width(), 60);
        // substr counts bytes, and ê takes two in UTF-8, so 21 bytes cover 20 columns.
        EXPECT_EQ(console.row(0).substr(0, 21), "Fenêtre trop petite ");
        EXPECT_EQ(console.text(0, 1, 10), "          ");
    });
    console.resize(80, 25);
    console.then([&] {
        EXPECT_FALSE(app.screenTooSmall());
        EXPECT_EQ(console.text(0, 24, 6), "status");
    });
    app.run();
}

TEST(SmallTerminal, EightyByTwentyFourIsEnough) {
    ScreenConsole console(80, 24);
    TestApp app(console);
    app.run();
    EXPECT_FALSE(app.screenTooSmall());
    EXPECT_EQ(app.desktop()->getBounds(), Rect(0, 1, 80, 23));
    EXPECT_EQ(console.text(0, 23, 6), "status");
}

// Below 80 x 23 nothing typed or clicked reaches the hidden views, but the
// status line's key for cmQuit still quits.
TEST(SmallTerminal, OnlyTheQuittingKeyCountsBelowTheMinimum) {
    ScreenConsole console(60, 20);
    Application app(console);
    app.initialize();
    StatusDef keys{0, 0xFFFF, {}};
    keys.items.push_back({"", kb::AltX, cmQuit});
    keys.items.push_back({"", kb::F9, cmFromStatus});
    app.setStatusLine(new StatusLine(Rect(0, 24, 80, 25), {keys}));
    auto* recorder = new Recorder(Rect(0, 0, 30, 8));
    app.desktop()->insert(recorder);
    // The letter, F9, the click and the paste must all vanish. F9 has an entry in the status line
    // just as Alt+X has, so it shows that the command decides, not the presence of a key.
    console.type("a").key(kb::F9).click(5, 5).paste("x").key(kb::AltX).then(
        [] { ADD_FAILURE() << "Alt+X did not quit"; });
    EXPECT_EQ(app.run(), cmQuit);
    EXPECT_TRUE(app.screenTooSmall());
    ASSERT_EQ(recorder->events.size(), 1u);  // the quit command, on its way to the program
    EXPECT_EQ(recorder->events[0].message.command, cmQuit);
}

TEST_F(AppScreen, HelpContextFallsBackToTheApplication) {
    app.helpCtx = 5000;
    EXPECT_EQ(app.helpContext(), 5000);
    auto* w = new Window(Rect(0, 0, 20, 6), "H", 1);
    w->helpCtx = 1019;
    app.desktop()->insert(w);
    EXPECT_EQ(app.helpContext(), 1019);

    Recorder box(Rect(10, 5, 40, 10));
    uint16_t inside = 0;
    console.then([&] { inside = app.helpContext(); }).key(kb::F9);
    app.execView(&box);
    // The window on the desktop still has 1019, but the box is owned by the application, so the
    // search goes from the box straight to 5000.
    EXPECT_EQ(inside, 5000);  // the box has none: its owner's
}

TEST_F(AppScreen, ValidViewRefusesFailedViews) {
    struct Broken : View {
        using View::View;
        bool valid(uint16_t command) override { return command != cmValid; }
    };
    // No pointer to the refused view is kept here, so disposing of it is left to validView. An
    // accepted view stays the caller's, hence the delete below.
    EXPECT_EQ(app.validView(new Broken(Rect(0, 0, 1, 1))), nullptr);
    auto* fine = new View(Rect(0, 0, 1, 1));
    EXPECT_EQ(app.validView(fine), fine);
    delete fine;
    EXPECT_EQ(app.validView(nullptr), nullptr);
}

TEST_F(AppScreen, SuspendAndResumeHandTheConsoleOverAndRedraw) {
    app.refresh(true);
    const int frames = console.frames();
    app.suspend();
    app.resume();
    EXPECT_EQ(console.suspends, 1);
    EXPECT_EQ(console.resumes, 1);
    // Nothing changed between the two calls, so the extra frame comes from resume() itself:
    // whoever had the console may have overwritten the screen.
    EXPECT_EQ(console.frames(), frames + 1);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Random keys, clicks, drags and resizes over a few windows: nothing may
// crash, and the windows stay usable.
TEST(RandomInput, NeverBreaksTheProgram) {
    ScreenConsole console;
    Application app(console);
    app.setTimeSource(console.clock());
    app.initialize();
    for (int n = 1; n <= 3; ++n) {
        auto* w = new Window(Rect(n * 5, n * 2, n * 5 + 30, n * 2 + 10), "R", n);
        w->options |= ofTileable;
        app.desktop()->insert(w);
    }
    // A fixed seed makes a given build play the same script each time, so a failure can be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t bound) {
        // Unsigned arithmetic wraps around, which is well defined. The upper half is used because
        // the low bits of such a generator repeat quickly. The result runs from 0 to bound - 1, so
        // bound must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    const uint16_t keys[] = {kb::Left,     kb::Right, kb::Up,       kb::Down,       kb::Enter,
                             kb::Esc,      kb::Tab,   kb::Home,     kb::PgDn,       kb::AltDigit(2),
                             kb::CtrlLeft, kb::End,   kb::ShiftTab, kb::AltDigit(3)};
    const uint16_t commands[] = {cmResize, cmZoom, cmNext, cmPrev, cmTile, cmCascade};
    for (int i = 0; i < 3000; ++i) {
        // x runs from -5 to 84 and y from -3 to 26, so some of the mouse actions fall outside an
        // 80 by 25 screen.
        const int x = int(next(90)) - 5;
        const int y = int(next(30)) - 3;
        switch (next(8)) {
            case 0:
                console.key(keys[next(std::size(keys))], uint8_t(next(4)));
                break;
            case 1: {
                const uint16_t c = commands[next(std::size(commands))];
                // c is copied into the callback, which runs during app.run(), long after this pass
                // of the loop has ended.
                console.then([&app, c] { app.putEvent(Event::command(evCommand, c)); }).pause();
                break;
            }
            case 2:
                console.mouseDown(x, y, uint8_t(1 + next(2)));
                break;
            case 3:
                console.mouseMove(x, y);
                break;
            case 4:
                console.mouseUp(x, y);
                break;
            case 5:
                console.wait(int(next(600))).pause();
                break;
            case 6:
                console.wheel(x, y, next(2) == 0);
                break;
            case 7:
                // Widths of 60 to 119 and heights of 18 to 37 include sizes below the 80 by 23
                // minimum, so the too-small state is entered and left as well.
                if (next(10) == 0) console.resize(60 + int(next(60)), 18 + int(next(20)));
                break;
        }
    }
    // Back to a known size, since the last random one may be too small and the checks below expect
    // 80 by 25.
    console.resize(80, 25);
    app.run();
    // Neither the keys nor the commands above include a quit, so the run has to last to the end of
    // the script.
    EXPECT_TRUE(console.scriptDone());
    EXPECT_EQ(app.getBounds(), Rect(0, 0, 80, 25));
    int windows = 0;
    for (View* v : app.desktop()->views()) {
        if (!dynamic_cast<Window*>(v)) continue;
        ++windows;
        // Part of each window must still lie on the desktop, or the user could no longer reach it.
        EXPECT_FALSE(Rect(v->getBounds()).intersect(app.desktop()->getExtent()).empty());
        EXPECT_GE(v->size.x, kMinWindowSize.x);
        EXPECT_GE(v->size.y, kMinWindowSize.y);
    }
    EXPECT_LE(windows, 3);  // a click may hit a close icon
}

}  // namespace
}  // namespace vx
