#include "shell/shell_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "catalogue/message_catalogue.h"
#include "common/shell_commands.h"
#include "common/shell_config.h"
#include "common/string_utils.h"
#include "harness/case_names.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_hints.h"
#include "shell/shell_popup.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/window.h"
#include "tools/clock_view.h"

namespace vx {
namespace {

using test::ScreenConsole;

struct ShellAppTest : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;
    // The clock shows the script's time: 1,000,000 ms is 00:16:40.00.
    ShellHooks hooks = [this] {
        ShellHooks h;
        h.timeOfDay = [this] { return TimeOfDayAt(console.now()); };
        return h;
    }();

    static LocalDateTime TimeOfDayAt(uint64_t ms) {
        LocalDateTime t;
        t.hour = int(ms / 3600000 % 24);
        t.minute = int(ms / 60000 % 60);
        t.second = int(ms / 1000 % 60);
        t.hundredths = int(ms % 1000 / 10);
        return t;
    }
    void start(const std::string& menuText) {
        writeMenu(menuText);
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{menuPath(), dir.path() + "/", "TEST"}, settings,
                                         hooks);
        app->setTimeSource(console.clock());
        app->CompileMenu();
    }
    std::string menuPath() const { return dir.path() + "/TEST.MNU"; }
    void writeMenu(const std::string& text) const { std::ofstream(menuPath()) << text; }
    Window* openWindow() {
        auto* w = new Window(Rect(0, 0, 30, 8), "Essai", 1);
        app->desktop()->insert(w);
        return w;
    }
    int clocks() const {
        int n = 0;
        for (View* v : app->views()) n += dynamic_cast<ClockView*>(v) != nullptr;
        return n;
    }
};

std::string ScreenOf(const ScreenConsole& console) {
    std::string text;
    for (const std::string& row : console.rows()) text += row + "\n";
    return text;
}

const char kMenu[] =
    "IDRUN BEGIN\necho\nEND\n"
    "Main MENU BEGIN POPUP \"&Prog\" BEGIN MENUITEM \"&Run\", IDRUN MENUITEM \"&X\", IDNONE END "
    "END\n"
    "STRINGTABLE BEGIN IDRUN \"Lance le programme\" /CLOCK END\n";

// The first frame is the settled one: the bar open on its first title, the
// clock shown, and nothing redrawn until something changes.
TEST_F(ShellAppTest, TheFirstFrameShowsTheOpenBarAndTheClock) {
    start(kMenu);
    console.then([&] {
        EXPECT_EQ(console.frames(), 1);
        EXPECT_EQ(console.text(71, 0, 9), " 00:16:40");
        EXPECT_NE(console.attrAt(2, 0), console.attrAt(40, 0)) << console.attrRow(0);
    });
    app->run();
}

struct ClockCase {
    const char* clockEntry;
    int firstSleep;  // ms, from 00:16:40.00; -1: until input
    const char* before;
    const char* after;  // once that sleep has run out
    int nextSleep;
};

void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << (*c.clockEntry ? c.clockEntry : "no clock");
}

struct ShellClockTest : ShellAppTest, ::testing::WithParamInterface<ClockCase> {};

// With nobody typing, the shell wakes only when the clock shows another time.
TEST_P(ShellClockTest, TheClockChangesOnScreenWithoutInput) {
    const ClockCase& c = GetParam();
    start(std::string(kMenu).replace(std::string(kMenu).find("/CLOCK"), 6, c.clockEntry));
    const int width = int(std::string_view(c.before).size());
    console.then([&] {
        EXPECT_EQ(console.lastTimeoutMs(), c.firstSleep);
        EXPECT_EQ(console.text(80 - width, 0, width), c.before);
    });
    if (c.firstSleep >= 0)
        console.timeout().then([&] {
            EXPECT_EQ(console.text(80 - width, 0, width), c.after);
            EXPECT_EQ(console.lastTimeoutMs(), c.nextSleep);
        });
    app->run();
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ShellClockTest,
    ::testing::Values(ClockCase{"/CLOCK", 1000, " 00:16:40", " 00:16:41", 1000},
                      ClockCase{"/CLOCK/NOSEC", 20000, " 00:16", " 00:17", 60000},
                      ClockCase{"", -1, "", "", -1}),
    testing::PrintedName());

// Shown while an event is handled, the notice wakes the shell at its end.
TEST_F(ShellAppTest, TheNoticeEndsAfterItsTimeWithoutInput) {
    start("Main MENU BEGIN POPUP \"&Prog\" BEGIN MENUITEM \"&Run\", IDRUN END END\n");
    console.then([&] { app->ShowFileNotice(); }).key(kb::Right).then([&] {
        EXPECT_EQ(console.lastTimeoutMs(), int(kNoticeMs) + 1);
        EXPECT_NE(console.row(24).find("Appelle un nouveau fichier"), std::string::npos);
    });
    console.timeout().then([&] {
        EXPECT_FALSE(app->NoticeShown());
        EXPECT_EQ(console.row(24).find("Appelle un nouveau fichier"), std::string::npos);
        EXPECT_EQ(console.lastTimeoutMs(), -1);
    });
    app->run();
}

TEST_F(ShellAppTest, WindowCommandsFollowTheDesktop) {
    start(kMenu);
    const uint16_t needWindow[] = {cmMenu, cmEdCopy, cmPrintWindow, cmClearDesktop};
    console.pause().then([&] {
        for (uint16_t c : needWindow) EXPECT_FALSE(View::commandEnabled(c)) << c;
        openWindow();
    });
    console.pause().then([&] {
        for (uint16_t c : needWindow) EXPECT_TRUE(View::commandEnabled(c)) << c;
    });
    app->run();
}

// The help topic kept in the .CFG is not where the HELP verb starts: the
// application starts again from none.
TEST_F(ShellAppTest, ConstructionForgetsTheLastHelpTopicOfTheFile) {
    settings.config.lastHelpContext = 1234;
    start(kMenu);
    EXPECT_EQ(settings.config.lastHelpContext, 0);
}

TEST_F(ShellAppTest, CloseOrQuitClosesTheWindowThenQuits) {
    start(kMenu);
    openWindow();
    console.pause().then([&] { app->putEvent(Event::command(evCommand, cmCloseOrQuit)); });
    console.pause().then([&] {
        EXPECT_EQ(app->desktop()->currentWindow(), nullptr);
        app->putEvent(Event::command(evCommand, cmCloseOrQuit));
    });
    console.pause().pause();
    EXPECT_EQ(app->run(), cmQuit);
    EXPECT_FALSE(console.scriptDone());
}

TEST_F(ShellAppTest, CtrlReturnActsAsReturnAndAsksForPrompts) {
    start(kMenu);
    struct Probe : View {
        using View::View;
        std::vector<uint16_t> keys;
        void handleEvent(Event& e) override {
            if (e.what == evKeyDown) keys.push_back(e.keyDown.keyCode);
        }
    };
    auto* probe = new Probe(Rect(0, 0, 1, 1));
    probe->options |= ofSelectable;
    app->desktop()->insert(probe);
    console.key(kb::CtrlEnter).then([&] { EXPECT_TRUE(app->promptRequested); });
    console.key(kb::Enter).then([&] { EXPECT_FALSE(app->promptRequested); });
    console.click(10, 10, kRightButton).then([&] { EXPECT_TRUE(app->promptRequested); });
    app->run();
    EXPECT_EQ(probe->keys, (std::vector<uint16_t>{kb::Enter, kb::Enter}));
}

// F12 shows the user screen until a key, which goes no further; a terminal
// without one keeps the desktop, and the key after F12 works as ever.
TEST_F(ShellAppTest, F12ShowsTheUserScreenUntilAKey) {
    for (const bool withUserScreen : {true, false}) {
        SCOPED_TRACE(withUserScreen ? "with a user screen" : "without");
        console.withUserScreen = withUserScreen;
        console.userScreenShows = console.userScreenHides = 0;
        app.reset();
        start(kMenu);
        struct Probe : View {
            using View::View;
            std::vector<uint16_t> keys;
            void handleEvent(Event& e) override {
                if (e.what == evKeyDown) keys.push_back(e.keyDown.keyCode);
            }
        };
        auto* probe = new Probe(Rect(0, 0, 1, 1));
        probe->options |= ofSelectable;
        app->desktop()->insert(probe);
        console.key(kb::F12).type("x").key(kb::Enter).key(kb::AltX);
        app->run();
        const int shown = withUserScreen ? 1 : 0;
        EXPECT_EQ(console.userScreenShows, shown);
        EXPECT_EQ(console.userScreenHides, shown);
        // The x is the key that ends the look; without a user screen it arrives.
        ASSERT_EQ(probe->keys.size(), withUserScreen ? 1u : 2u);
        EXPECT_EQ(probe->keys.back(), kb::Enter);
    }
}

// The notice lasts five seconds of elapsed time, also across an hour
// (where minutes and seconds alone would end it at once).
TEST_F(ShellAppTest, NoticeEndsAfterFiveSecondsOfElapsedTime) {
    start(kMenu);
    console.pause().then([&] { app->ShowFileNotice(); });
    console.wait(3000).pause().then([&] { EXPECT_TRUE(app->NoticeShown()); });
    console.wait(1900).pause().then([&] { EXPECT_TRUE(app->NoticeShown()); });
    console.wait(200).pause().then([&] { EXPECT_FALSE(app->NoticeShown()); });
    app->run();
}

TEST_F(ShellAppTest, HintsOfBuiltInContextsAndOfUserItems) {
    start(kMenu);
    EXPECT_EQ(app->StatusHint(1000), PadRight(CatalogueText(182), kHintWidth));
    EXPECT_EQ(app->StatusHint(1033), PadRight(CatalogueText(215), kHintWidth));
    EXPECT_EQ(app->StatusHint(2000), "Lance le programme");
    EXPECT_EQ(app->StatusHint(2001), "");  // IDNONE has no text
    EXPECT_EQ(app->StatusHint(2002), "");  // no such entry
    EXPECT_EQ(app->StatusHint(1034), "");
    EXPECT_EQ(app->StatusHint(0), "");
}

// Message 115 has no centring mark of its own: the report adds it, so
// every line of the wrapped text is centred in the box.
TEST_F(ShellAppTest, OutOfMemoryReportIsCentred) {
    start(kMenu);
    std::vector<std::string> screen;
    console.pause().then([&] { screen = console.rows(); }).key(kb::Enter);
    app->outOfMemory();
    size_t first = 0;
    while (first < screen.size() && screen[first].find("disponible") == std::string::npos) ++first;
    ASSERT_LT(first + 2, screen.size());
    const std::string edge = "\xE2\x95\x91";  // the box's sides
    for (size_t y = first; y < first + 3; ++y) {
        const std::string& line = screen[y];
        const size_t left = line.find(edge) + edge.size();
        const std::string inner = line.substr(left, line.find(edge, left) - left);
        const size_t lead = inner.find_first_not_of(' ');
        const size_t trail = inner.size() - 1 - inner.find_last_not_of(' ');
        EXPECT_LE(std::max(lead, trail) - std::min(lead, trail), 2u) << line;
    }
}

TEST_F(ShellAppTest, UserCommandsRunTheirBlockAndIgnoreWhatHasNone) {
    std::vector<std::string> run;
    writeMenu(kMenu);
    ShellHooks hooks;
    hooks.runCommandBlock = [&](const CommandBlock& b) { run.push_back(b.Name()); };
    app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                     ShellPaths{menuPath(), dir.path() + "/", "TEST"}, settings,
                                     hooks);
    app->CompileMenu();
    app->ExecuteUserCommand(2001);  // IDNONE: no block, no menu
    app->ExecuteUserCommand(2007);  // beyond the table
    app->ExecuteUserCommand(2000);
    EXPECT_EQ(run, std::vector<std::string>{"IDRUN"});
}

// A block line holding a character code page 437 lacks cannot be run as
// written (its '?' would be a wildcard): the block says why and runs nothing.
TEST_F(ShellAppTest, ABlockWithALineCp437LacksRunsNothingAndSaysWhy) {
    std::vector<std::string> run;
    writeMenu(
        "IDRUN BEGIN\necho ok\nrm -f *\xE2\x82\xAC.bak\nEND\n"
        "Main MENU BEGIN MENUITEM \"&Run\", IDRUN END\n");
    ShellHooks hooks;
    hooks.runCommandBlock = [&](const CommandBlock& b) { run.push_back(b.Name()); };
    app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                     ShellPaths{menuPath(), dir.path() + "/", "TEST"}, settings,
                                     hooks);
    ASSERT_TRUE(app->CompileMenu());
    bool shown = false;
    console.then([&] {
        const std::string screen = ScreenOf(console);
        shown = screen.find("Ligne 3 de") != std::string::npos &&
                screen.find("U+20AC") != std::string::npos;
    });
    console.key(kb::Enter);
    app->ExecuteUserCommand(2000);
    EXPECT_TRUE(shown) << ScreenOf(console);
    EXPECT_TRUE(run.empty());
}

// What cannot be seen in the menu is said: a file with no MENU, and a
// reload of a file deleted since, which keeps the menu there is.
TEST_F(ShellAppTest, AFileWithoutMenuAndAFailedReloadAreReported) {
    std::string screen;
    const auto keepScreen = [&] { screen = ScreenOf(console); };
    console.then(keepScreen).key(kb::Enter);
    start("IDA BEGIN\nx\nEND\n");
    EXPECT_NE(screen.find("aucune définition MENU"), std::string::npos) << screen;

    console.then(keepScreen).key(kb::Enter);
    writeMenu(kMenu);
    app->ReloadMenu();
    std::remove(menuPath().c_str());
    console.then(keepScreen).key(kb::Enter);
    app->ReloadMenu();
    EXPECT_NE(screen.find("ne peut pas être relu : il n'existe"), std::string::npos) << screen;
    EXPECT_EQ(app->tables().commands.Size(), 2u);
    EXPECT_EQ(app->StatusHint(2000), "Lance le programme");
}

TEST_F(ShellAppTest, ReloadReplacesTheListsAndTheClockKeepsInFront) {
    start(kMenu);
    ASSERT_NE(app->clock(), nullptr);
    EXPECT_EQ(app->views().front(), app->clock());
    writeMenu("STRINGTABLE BEGIN IDB \"b\" /CLOCK/NOSEC/DOWN END\n");
    app->ReloadMenu();
    EXPECT_EQ(clocks(), 1);
    ASSERT_NE(app->clock(), nullptr);
    EXPECT_EQ(app->clock()->size.x, 6);
    EXPECT_EQ(app->views().front(), app->clock());
    EXPECT_EQ(app->tables().commands.Size(), 0u);
    EXPECT_EQ(app->tables().definitions.Size(), 0u);
    ASSERT_NE(app->strings().FindString("IDB"), nullptr);
    EXPECT_EQ(app->StatusHint(2000), "");  // the old items are gone
}

TEST_F(ShellAppTest, AMenuFileWithoutClockHasNone) {
    start("Main MENU BEGIN END\n");
    EXPECT_EQ(app->clock(), nullptr);
}

TEST_F(ShellAppTest, MenuFileEditedReloadsAtTheNextIdleMoment) {
    start(kMenu);
    console.pause().then([&] {
        writeMenu("IDA BEGIN\nx\nEND\nIDB BEGIN\ny\nEND\n");
        app->menuFileEdited = true;
    });
    console.pause().pause().then([&] {
        EXPECT_FALSE(app->menuFileEdited);
        EXPECT_EQ(app->tables().definitions.Size(), 2u);
    });
    app->run();
}

// Eleven events: the first is dropped, the other ten arrive one per fetch.
// The reload the idle step posts while a dialog runs waits for the main loop.
TEST_F(ShellAppTest, MenuFileEditedDuringADialogReloadsAfterIt) {
    start(kMenu);
    Dialog dialog(Rect(10, 5, 50, 12), "Essai");
    dialog.insert(new Button(Rect(5, 3, 15, 5), "~O~K", cmOK));
    console
        .then([&] {
            writeMenu("IDA BEGIN\nx\nEND\nIDB BEGIN\ny\nEND\n");
            app->menuFileEdited = true;
        })
        .pause()
        .pause()
        .key(kb::Enter);
    EXPECT_EQ(app->desktop()->execView(&dialog), cmOK);
    EXPECT_EQ(app->tables().definitions.Size(), 2u);  // the old menu: IDRUN and Main
    console.pause().then([&] {
        EXPECT_FALSE(app->menuFileEdited);
        EXPECT_EQ(app->tables().definitions.Size(), 2u);
        EXPECT_EQ(app->tables().definitions[0].Name(), "IDA");
    });
    app->run();
    EXPECT_EQ(app->tables().definitions[0].Name(), "IDA");
}

TEST_F(ShellAppTest, PendingEventQueueHoldsTenAndDeliversInOrder) {
    start(kMenu);
    for (int i = 0; i < 11; ++i) app->pendingEvents().Put(Event::command(evBroadcast, 900));
    EXPECT_EQ(app->pendingEvents().Size(), 10u);
    console.pause().pause().then([&] { EXPECT_LT(app->pendingEvents().Size(), 10u); });
    app->run();
    EXPECT_EQ(app->pendingEvents().Size(), 0u);
}

// RETURN's queued events replace what MENUQUIT posted: the menu reopens and
// the shell does not quit.
TEST_F(ShellAppTest, AQueuedEventReplacesThePostedOne) {
    start(kMenu);
    app->putEvent(Event::command(evCommand, cmQuit));
    app->pendingEvents().Put(Event::command(evCommand, cmMenu));
    Event event;
    app->getEvent(event);
    EXPECT_EQ(event.what, evCommand);
    EXPECT_EQ(event.message.command, cmMenu);
    EXPECT_FALSE(app->hasPendingEvent());
}

struct LimitCase {
    Point at;
    Point screen;
    bool withWindow;
    Rect expected;
};

// At 80 x 25 the click is kept at most at x 48, y 20 (x 58, y 16 with a window).
TEST(PopupLimits, KeepTheMenuOnTheScreen) {
    const LimitCase cases[] = {
        {{10, 5}, {80, 25}, false, Rect(10, 5, 42, 10)},
        {{79, 24}, {80, 25}, false, Rect(48, 20, 80, 25)},
        {{79, 24}, {80, 25}, true, Rect(58, 16, 80, 25)},
        {{79, 23}, {80, 24}, true, Rect(58, 15, 80, 24)},
        {{3, 2}, {80, 25}, true, Rect(3, 2, 25, 11)},
    };
    for (const LimitCase& c : cases) {
        EXPECT_EQ(PopupLimits(c.at, c.screen, c.withWindow), c.expected)
            << c.at.x << "," << c.at.y << " window " << c.withWindow;
    }
}

TEST(PopupMenu, FileItemsAndWithAWindowTheWindowItems) {
    testing::ScopedCatalogue catalogue;
    const Menu plain = BuildPopupMenu(false);
    const Menu full = BuildPopupMenu(true);
    ASSERT_EQ(plain.items.size(), 3u);
    ASSERT_EQ(full.items.size(), 8u);
    EXPECT_EQ(plain.items[2].command, cmOpenHelp);
    EXPECT_EQ(plain.items[2].keyCode, kb::CtrlFunctionKey(3));
    EXPECT_EQ(full.items[7].command, cmPrintWindow);
    EXPECT_EQ(full.items[7].helpContext, 1004);
}

}  // namespace
}  // namespace vx
