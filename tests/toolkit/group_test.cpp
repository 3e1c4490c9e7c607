/*
 * Checks how a group passes events to its views, moves the focus among them, asks them for
 * consent, resizes them and owns them, then how a modal run begins and ends. Probe views write
 * what reaches them to a shared log and can be told to take a key, answer a message, refuse a
 * command or run a callback when asked. The first tests call a bare group directly; the modal ones
 * script a console first and then let execView consume the script. Later insertions lie further in
 * front, which decides both the focus and the order of a walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "harness/screen_console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using test::ScreenConsole;

// Records what reaches it and in which phase; takes the keys it is told to.
struct Probe : View {
    // Options are added to those View sets itself; passing 0 leaves the probe unselectable. The
    // log is held by reference, so probes sharing one vector record their common order of arrival.
    Probe(Rect r, std::string name, std::vector<std::string>& log, uint16_t options = ofSelectable)
        : View(r), name(std::move(name)), log(log) {
        this->options |= options;
    }
    void handleEvent(Event& event) override {
        // The base class goes first and may use the event up, in which case nothing is logged or
        // answered.
        View::handleEvent(event);
        if (event.what == evNothing) return;
        if (event.what == evKeyDown) {
            // The phase is read from the owner while it dispatches, so a key must reach a probe
            // through a group: owner() is dereferenced without a check.
            const char* phase = owner()->phase == Phase::PreProcess    ? "pre"
                                : owner()->phase == Phase::PostProcess ? "post"
                                                                       : "focused";
            log.push_back(name + ":" + phase);
            if (event.keyDown.keyCode == takes) clearEvent(event);
        } else if (event.what == evBroadcast && event.message.command == cmReceivedFocus &&
                   event.message.infoPtr == this) {
            // The broadcast goes round the whole group; infoPtr names the view that got the focus,
            // so a probe logs its own gain and not a neighbour's.
            log.push_back(name + ":focus");
        } else if ((event.what & evMessage) && event.message.command == answers) {
            // Clearing the event marks this probe as the taker, which is what message() hands back
            // to its caller.
            clearEvent(event);
        } else if (event.what == evBroadcast && event.message.command == kAskBroadcast) {
            // The event is left uncleared on purpose: the broadcast has to travel on to the views
            // behind, or their counts would stay at 0.
            askedNow();
        } else if (event.what == evPaste) {
            pasted += event.paste;
            clearEvent(event);
        }
    }
    bool valid(uint16_t command) override {
        askedNow();
        return command != refuses;
    }
    // The count rises before the callback runs, so it is already right while the callback changes
    // the group around this probe.
    void askedNow() {
        ++asked;
        if (onAsked) onAsked();
    }
    static constexpr uint16_t kAskBroadcast = 400;
    std::string name;
    std::vector<std::string>& log;
    uint16_t takes = 0;
    uint16_t answers = 0;
    uint16_t refuses = 0xFFFF;
    std::string pasted;
    int asked = 0;
    // What being asked (valid, or the broadcast) does besides: a box, a close.
    std::function<void()> onAsked;
};

struct GroupTest : ::testing::Test {
    std::vector<std::string> log;
    Group group{Rect(0, 0, 40, 10)};

    // No owner hands this group the focus, so its states are set by hand; the tests expect the
    // current view to carry sfFocused.
    GroupTest() { group.state |= sfFocused | sfSelected; }
    Probe* add(std::string name, uint16_t options = ofSelectable) {
        auto* p = new Probe(Rect(0, 0, 5, 1), std::move(name), log, options);
        group.insert(p);
        return p;
    }
    void send(uint16_t key) {
        Event e = Event::key(key);
        group.handleEvent(e);
    }
};

TEST_F(GroupTest, LastSelectableInsertedTakesFocusAndTabFollowsInsertionOrder) {
    Probe* a = add("a");
    add("label", 0);  // not selectable: skipped
    Probe* b = add("b");
    Probe* c = add("c");
    // Hidden or disabled when they come in: they do not take it.
    auto* hidden = new Probe(Rect(0, 0, 5, 1), "hidden", log);
    hidden->hide();
    group.insert(hidden);
    auto* disabled = new Probe(Rect(0, 0, 5, 1), "disabled", log);
    disabled->setState(sfDisabled, true);
    group.insert(disabled);
    EXPECT_EQ(group.current, c);
    EXPECT_TRUE(c->getState(sfFocused));

    // From the last inserted, Tab's way wraps to the first.
    std::vector<View*> forwards;
    // The current view is c, so four steps give a, b, c, a. The label, the hidden view and the
    // disabled one are passed over here as well.
    for (int i = 0; i < 4; ++i) {
        group.selectNext(true);
        forwards.push_back(group.current);
    }
    EXPECT_EQ(forwards, (std::vector<View*>{a, b, c, a}));
    group.selectNext(false);
    EXPECT_EQ(group.current, c);  // wrapped backwards past a
    EXPECT_FALSE(a->getState(sfFocused));
    EXPECT_TRUE(c->getState(sfFocused));
    EXPECT_NE(std::find(log.begin(), log.end(), "c:focus"), log.end());
}

// Which view is current after a second one comes in.
struct InsertCase {
    const char* name;
    uint16_t secondState;  // states set on the second view before it comes in
    bool behind;           // inserted at the back
    bool firstRunsModally;
    bool secondTakesIt;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InsertCase; failures then show the case's name instead of raw bytes.
void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertFocus : public GroupTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertFocus, OnlyTheFrontMostSelectableViewTakesIt) {
    const InsertCase& c = GetParam();
    Probe* first = add("first");
    // Set before the second view comes in, because the insertion itself decides whether the focus
    // moves.
    first->setState(sfModal, c.firstRunsModally);
    auto* second = new Probe(Rect(0, 0, 5, 1), "second", log);
    // Written straight into the field while the view has no owner. The visible bit is dropped
    // first, so a secondState of 0 means hidden, and a case wanting a visible view must name
    // sfVisible.
    second->state = uint16_t((second->state & ~sfVisible) | c.secondState);
    if (c.behind)
        group.insertBefore(second, nullptr);
    else
        group.insert(second);
    EXPECT_EQ(group.current, c.secondTakesIt ? static_cast<View*>(second) : first);
}

// Each name becomes part of a test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertFocus,
    ::testing::Values(InsertCase{"InFront", sfVisible, false, false, true},
                      InsertCase{"Behind", sfVisible, true, false, false},
                      InsertCase{"Hidden", 0, false, false, false},
                      InsertCase{"Disabled", sfVisible | sfDisabled, false, false, false},
                      InsertCase{"WhileTheCurrentRunsModally", sfVisible, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupTest, FocusedEventsGoPreFocusedPostAndStopWhenTaken) {
    Probe* focused = add("focused");
    // Neither this view nor the next is selectable, so "focused" stays current although it now
    // lies behind both.
    add("pre", ofPreProcess);
    add("post", ofPostProcess);
    // Inserting a view already logs its focus message; without clearing, that entry would precede
    // the key entries compared below.
    log.clear();
    send(kb::F2);
    EXPECT_EQ(log, (std::vector<std::string>{"pre:pre", "focused:focused", "post:post"}));

    log.clear();
    focused->takes = kb::F3;
    send(kb::F3);
    EXPECT_EQ(log, (std::vector<std::string>{"pre:pre", "focused:focused"}));
}

TEST_F(GroupTest, MessageReturnsTheViewThatTookTheEvent) {
    add("a");
    Probe* b = add("b");
    b->answers = 300;
    EXPECT_EQ(message(&group, evBroadcast, 300), b);
    EXPECT_EQ(message(&group, evBroadcast, 301), nullptr);
    EXPECT_EQ(message(nullptr, evBroadcast, 300), nullptr);
}

TEST_F(GroupTest, ValidAsksEveryViewButReleasedFocusOnlyTheCurrentValidatingOne) {
    // Inserted in this order, a ends up in front and current. The refusal of cmClose then comes
    // from b, which shows that views without the focus are asked too.
    Probe* b = add("b");
    Probe* a = add("a");
    b->refuses = cmClose;
    EXPECT_FALSE(group.valid(cmClose));
    EXPECT_TRUE(group.valid(cmQuit));

    a->refuses = cmReleasedFocus;
    EXPECT_TRUE(group.valid(cmReleasedFocus));  // a lacks ofValidate
    a->options |= ofValidate;
    EXPECT_FALSE(group.valid(cmReleasedFocus));
    EXPECT_FALSE(group.selectNext(true));  // a keeps the focus
    EXPECT_EQ(group.current, a);
}

// A view asked whether it may close, or handling a broadcast, can run a box
// in the same group, or close a neighbour: the walk goes on over the views
// that are still there, each asked once.
TEST_F(GroupTest, WalksSurviveTheListChangingWhileAViewIsAsked) {
    struct Change {
        const char* name;
        void (*during)(Group& group, Probe* neighbour);
        bool neighbourAsked;
    };
    const Change changes[] = {
        {"a box is inserted and taken out again",
         [](Group& group, Probe*) {
             // Enough views that the list must grow (and move) to take them.
             std::vector<View*> boxes;
             // One more box than the list's capacity forces a reallocation whatever room is left:
             // with four views and a capacity of 4, five boxes make nine. A walk holding iterators
             // into the old storage would break here.
             const size_t room = group.views().capacity();
             for (size_t i = 0; i <= room; ++i) {
                 boxes.push_back(new View(Rect(0, 0, 1, 1)));
                 group.insert(boxes.back());
             }
             for (View* box : boxes) group.destroy(box);
         },
         true},
        {"the view behind is closed", [](Group& group, Probe* behind) { group.destroy(behind); },
         false},
        {"a view in front is closed",
         [](Group& group, Probe*) { group.destroy(group.views().front()); }, true},
    };
    const struct {
        const char* name;
        void (*walk)(Group& group);
    } walks[] = {
        {"valid", [](Group& group) { EXPECT_TRUE(group.valid(cmClose)); }},
        {"broadcast",
         [](Group& group) {
             EXPECT_EQ(message(&group, evBroadcast, Probe::kAskBroadcast), nullptr);
         }},
    };
    for (const auto& walk : walks) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(walk.name) + ": " + change.name);
            // Built anew for each of the 2 x 3 combinations, as every change leaves the group
            // altered.
            Group fresh(Rect(0, 0, 40, 10));
            std::vector<std::string> names;
            const auto put = [&](std::string name) {
                auto* p = new Probe(Rect(0, 0, 5, 1), std::move(name), names);
                fresh.insert(p);
                return p;
            };
            // Put in from back to front, so a walk meets front, asking, behind, last. The change
            // happens at the second stop, with one view already visited and two still to come.
            Probe* last = put("last");
            Probe* behind = put("behind");
            Probe* asking = put("asking");
            put("front");
            bool changed = false;
            asking->onAsked = [&] {
                // The flag lets the change happen once. If a faulty walk asked this probe again,
                // the count would show it without the list being changed a second time.
                if (!std::exchange(changed, true)) change.during(fresh, behind);
            };
            walk.walk(fresh);
            EXPECT_EQ(asking->asked, 1);
            EXPECT_EQ(last->asked, 1);
            // When the neighbour was closed its probe has been deleted, so the pointer must not be
            // read; this flag guards the access.
            if (change.neighbourAsked) {
                EXPECT_EQ(behind->asked, 1);
            }
        }
    }
}

TEST_F(GroupTest, HelpContextFallsBackToOwners) {
    Probe* a = add("a");
    group.helpCtx = 77;
    EXPECT_EQ(group.getHelpCtx(), 77);
    a->helpCtx = 1005;
    EXPECT_EQ(group.getHelpCtx(), 1005);
    // Dragging overrides the current view's own context, which had itself taken precedence over
    // the group's 77.
    group.setState(sfDragging, true);
    EXPECT_EQ(group.getHelpCtx(), hcDragging);
}

TEST_F(GroupTest, RemovingGivesTheViewBackAndDestroyingDeletesIt) {
    Probe* a = add("a");
    Probe* b = add("b");
    group.setCurrent(b);
    // Removal gives up ownership without deleting: b stays usable, can be inserted again and is
    // deleted by hand below. After destroy(a), by contrast, the pointer a is dead.
    group.remove(b);
    EXPECT_EQ(b->owner(), nullptr);
    EXPECT_EQ(group.current, a);
    EXPECT_FALSE(b->getState(sfFocused));
    group.insert(b);
    EXPECT_EQ(b->owner(), &group);
    delete b;  // takes itself out
    EXPECT_EQ(group.views().size(), 1u);
    group.destroy(a);
    EXPECT_TRUE(group.empty());
    EXPECT_EQ(group.current, nullptr);
}

TEST_F(GroupTest, GrowModesFollowTheOwnersSize) {
    Probe* fixed = add("fixed");
    fixed->setBounds(Rect(1, 1, 5, 2));
    Probe* right = add("right");
    right->setBounds(Rect(30, 1, 40, 2));
    right->growMode = gfGrowLoX | gfGrowHiX;
    Probe* all = add("all");
    all->setBounds(Rect(0, 2, 40, 10));
    all->growMode = gfGrowHiX | gfGrowHiY;
    Probe* rel = add("rel");
    rel->setBounds(Rect(10, 0, 20, 5));
    rel->growMode = gfGrowAll | gfGrowRel;
    // The owner grows by 40 columns and 10 rows. Both x edges of "right" move by 40, from 30-40 to
    // 70-80; "rel" is scaled instead, so with everything doubled (10, 0, 20, 5) becomes (20, 0,
    // 40, 10).
    group.changeBounds(Rect(0, 0, 80, 20));
    EXPECT_EQ(fixed->getBounds(), Rect(1, 1, 5, 2));
    EXPECT_EQ(right->getBounds(), Rect(70, 1, 80, 2));
    EXPECT_EQ(all->getBounds(), Rect(0, 2, 80, 20));
    EXPECT_EQ(rel->getBounds(), Rect(20, 0, 40, 10));
}

// --- modal runs in a program ---

struct Box : Group {
    explicit Box(Rect r) : Group(r) {}
    void handleEvent(Event& event) override {
        Group::handleEvent(event);
        if (event.what == evKeyDown) {
            // endModal only proposes an ending: valid() is asked about the command, and a refusal
            // keeps the run going. That is why Enter does nothing lasting until a 'y' has set
            // allow.
            if (event.keyDown.keyCode == kb::Enter) endModal(cmOK);
            if (event.keyDown.keyCode == kb::Esc) endModal(cmCancel);
            if (event.keyDown.charCode() == 'y') allow = true;
        }
    }
    bool valid(uint16_t command) override {
        ++asked;
        return command != cmOK || allow;
    }
    bool allow = false;
    int asked = 0;
};

TEST(ModalRun, EndsOnlyWhenValidAcceptsTheEndingCommand) {
    ScreenConsole console;
    Application app(console);
    app.initialize();
    Box box(Rect(10, 5, 30, 10));
    uint16_t result = 0;
    bool inserted = false;
    // The first Enter is refused (asked = 1), the next step sees the box still inserted, 'y' lifts
    // the refusal and the second Enter ends the run (asked = 2).
    console.key(kb::Enter).then([&] { inserted = app.contains(&box); }).type("y").key(kb::Enter);
    console.then([&] { EXPECT_TRUE(false) << "the loop should have ended"; });
    console.then([] {});
    result = app.execView(&box);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(box.asked, 2);
    EXPECT_FALSE(app.contains(&box));  // taken out again
    EXPECT_FALSE(box.getState(sfModal));
}

TEST(ModalRun, EndOfInputUnwindsWithCancel) {
    ScreenConsole console;
    Application app(console);
    app.initialize();
    Box box(Rect(10, 5, 30, 10));
    // F2 means nothing to the box, so the script runs out with the run still open, and execView
    // has to return by itself.
    console.key(kb::F2);
    EXPECT_EQ(app.execView(&box), cmCancel);
}

TEST(ModalRun, CommandSetIsRestoredAfterTheRun) {
    ScreenConsole console;
    Application app(console);
    app.initialize();
    // The command set is static, shared by the whole program, so the test first puts 200 into a
    // known state.
    View::enableCommand(200);
    Box box(Rect(10, 5, 30, 10));
    console.then([] { View::disableCommand(200); }).key(kb::Esc);
    EXPECT_EQ(app.execView(&box), cmCancel);
    EXPECT_TRUE(View::commandEnabled(200));
}

TEST(ProgramEvents, PutEventKeepsOnlyTheLastAndPasteReachesTheFocusedView) {
    ScreenConsole console;
    Application app(console);
    app.initialize();
    std::vector<std::string> log;
    auto* window = new Window(Rect(0, 0, 30, 10), "w", 1);
    auto* probe = new Probe(Rect(1, 1, 10, 2), "p", log);
    probe->answers = 301;
    window->insert(probe);
    app.desktop()->insert(window);

    app.putEvent(Event::command(evCommand, 300));
    app.putEvent(Event::command(evCommand, 301));
    Event e;
    app.getEvent(e);
    EXPECT_EQ(e.what, evCommand);
    EXPECT_EQ(e.message.command, 301);
    EXPECT_EQ(e.keyDown.keyCode, 301);  // the same 16 bits
    EXPECT_FALSE(app.hasPendingEvent());

    // The line break arrives at the probe unchanged; turning it into something else is left to the
    // view that receives the paste.
    console.paste("ab\r\ncd");
    app.run();
    EXPECT_EQ(probe->pasted, "ab\r\ncd");
}

}  // namespace
}  // namespace vx
