/*
 * Checks a clock view's redraw and wait logic, the arithmetic that places it, and the view running
 * inside an application on a scripted screen. Clocks that get updated read the time through a
 * lambda over a test's own variable, so a test moves time by assigning to it. In the screen tests
 * the application's idle step calls update(), and the checks are queued on the console before
 * app.run() plays them.
 */
#include "tools/clock_view.h"

#include <gtest/gtest.h>

#include <optional>

#include "harness/screen_console.h"
#include "toolkit/application.h"

namespace vx {
namespace {

// Leaves hundredths at the type's own default; the 1000 ms case below counts on that being 0.
LocalDateTime At(int hour, int minute, int second) {
    LocalDateTime t;
    t.year = 2024;
    t.month = 5;
    t.day = 17;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// Counts the redraws through the formatting step, which only a redraw runs.
class CountingClock : public ClockView {
  public:
    // Keeps a reference to the caller's variable, so assigning to it moves the clock's time. The
    // variable has to outlive the clock.
    explicit CountingClock(const LocalDateTime& now)
        : ClockView(Rect(0, 0, 9, 1), [&now] { return now; }) {}
    std::string formatTime(int h, int m, int s) const override {
        ++formats;
        return ClockView::formatTime(h, m, s);
    }
    mutable int formats = 0;
};

TEST(ClockView, StartsWithNoTimeShown) {
    const ClockView clock(Rect(0, 0, 9, 1));
    EXPECT_EQ(clock.refreshSeconds, 1);
    EXPECT_EQ(clock.timeText, "");
    // 0xFFFF lies outside any real hour, minute or second, so the first update finds a difference
    // even at 00:00:00.
    EXPECT_EQ(clock.lastTime.hour, 0xFFFF);
    EXPECT_EQ(clock.lastTime.minute, 0xFFFF);
    EXPECT_EQ(clock.lastTime.second, 0xFFFF);
}

TEST(ClockView, FormatsWithLeadingZeros) {
    const ClockView clock(Rect(0, 0, 9, 1));
    EXPECT_EQ(clock.formatTime(9, 5, 7), "09:05:07");
    EXPECT_EQ(clock.formatTime(23, 59, 0), "23:59:00");
}

TEST(ClockView, RedrawsOnlyWhenTheSecondMoves) {
    LocalDateTime now = At(9, 5, 7);
    CountingClock clock(now);
    clock.update();  // the first update always draws
    EXPECT_EQ(clock.formats, 1);
    EXPECT_EQ(clock.timeText, "09:05:07");
    now.hundredths = 50;
    clock.update();
    EXPECT_EQ(clock.formats, 1);
    now = At(9, 5, 8);
    clock.update();
    EXPECT_EQ(clock.formats, 2);
    EXPECT_EQ(clock.timeText, "09:05:08");
}

// Counted in seconds of the day, the time drops from 86399 to 0 here, and that must still count as
// a change.
TEST(ClockView, RedrawsAcrossMidnight) {
    LocalDateTime now = At(23, 59, 59);
    CountingClock clock(now);
    clock.update();
    now = At(0, 0, 0);
    clock.update();
    EXPECT_EQ(clock.formats, 2);
    EXPECT_EQ(clock.timeText, "00:00:00");
}

// The second is 30 both times, so comparing that field alone would miss the change.
TEST(ClockView, RedrawsAWholeMinuteLater) {
    LocalDateTime now = At(10, 0, 30);
    CountingClock clock(now);
    clock.update();
    now = At(10, 1, 30);
    clock.update();
    EXPECT_EQ(clock.timeText, "10:01:30");
}

LocalDateTime At(int hour, int minute, int second, int hundredths) {
    LocalDateTime t = At(hour, minute, second);
    t.hundredths = hundredths;
    return t;
}

struct NextChangeCase {
    int width;  // 9 shows the seconds, 6 cuts them off
    std::optional<LocalDateTime> shown;
    LocalDateTime now;
    uint64_t expectedMs;
};

// The event loop sleeps this long: the seconds clock wakes it once a second,
// the one that shows only hh:mm once a minute, a stale one at once.
TEST(ClockView, NextChangeIsTheNextVisibleSecondOrMinute) {
    // At 8:07:06.25 the next second is 750 ms away and the next minute 54 s less 250 ms, 53750 ms.
    // With 8:07:06 shown and 8:07:07 now, six columns still expect 0 although hh:mm reads the
    // same.
    const NextChangeCase cases[] = {
        {9, At(8, 7, 6), At(8, 7, 6), 1000},      {9, At(8, 7, 6), At(8, 7, 6, 25), 750},
        {9, At(8, 7, 6), At(8, 7, 6, 99), 10},    {6, At(8, 7, 6), At(8, 7, 6, 25), 53750},
        {6, At(8, 7, 59), At(8, 7, 59, 50), 500}, {9, std::nullopt, At(8, 7, 6), 0},
        {9, At(8, 7, 6), At(8, 7, 7), 0},         {6, At(8, 7, 6), At(8, 7, 7), 0},
        {9, At(23, 59, 59), At(0, 0, 0, 40), 0},
    };
    for (const NextChangeCase& c : cases) {
        LocalDateTime now = c.shown.value_or(c.now);
        ClockView clock(Rect(0, 0, c.width, 1), [&now] { return now; });
        // Draws the shown time first; without one the clock stays undrawn and is due at once.
        // Moving now afterwards, with no update, is what makes a clock stale.
        if (c.shown) clock.update();
        now = c.now;
        EXPECT_EQ(clock.msToNextChange(), c.expectedMs)
            << c.width << " " << c.now.hour << ":" << c.now.minute << ":" << c.now.second << "."
            << c.now.hundredths;
    }
}

// A clock that redraws at every update, or only every other second, still
// lets the loop sleep until its time has moved far enough.
TEST(ClockView, NextChangeFollowsRefreshSeconds) {
    LocalDateTime now = At(8, 7, 6);
    ClockView clock(Rect(0, 0, 9, 1), [&now] { return now; });
    clock.update();
    clock.refreshSeconds = 0;
    EXPECT_EQ(clock.msToNextChange(), 1000u);
    clock.refreshSeconds = 2;
    // Drawn at :06 with a step of 2, the clock is due at :08, so :07.50 leaves 500 ms.
    now = At(8, 7, 7, 50);
    EXPECT_EQ(clock.msToNextChange(), 500u);
    now = At(8, 7, 8);
    EXPECT_EQ(clock.msToNextChange(), 0u);
}

struct PlacementCase {
    bool withoutSeconds;
    bool onBottomRow;
    Rect expected;
};

// The clock is 9 columns wide with seconds and 6 without, so on 80 columns it starts at 71 or 74.
// A Rect ends one past its last cell, so row 24 runs from 24 to 25.
TEST(PlaceClock, RightEndOfTopOrBottomRow) {
    const PlacementCase cases[] = {
        {false, false, Rect(71, 0, 80, 1)},
        {true, false, Rect(74, 0, 80, 1)},
        {false, true, Rect(71, 24, 80, 25)},
        {true, true, Rect(74, 24, 80, 25)},
    };
    for (const auto& c : cases) {
        const Rect got = PlaceClock(Rect(0, 0, 80, 25), c.withoutSeconds, c.onBottomRow).bounds;
        EXPECT_EQ(got.a, c.expected.a) << c.withoutSeconds << c.onBottomRow;
        EXPECT_EQ(got.b, c.expected.b) << c.withoutSeconds << c.onBottomRow;
    }
    EXPECT_EQ(PlaceClock(Rect(0, 0, 132, 43), false, true).bounds.a, (Point{123, 42}));
}

// The application updates its clock from the idle step.
class ClockApp : public Application {
  public:
    using Application::Application;
    void idle() override {
        Application::idle();
        if (clock) clock->update();
    }
    ClockView* clock = nullptr;
};

// Members are built in declaration order and app takes console, so console has to stay ahead of
// it.
struct ClockScreen : ::testing::Test {
    test::ScreenConsole console;
    ClockApp app{console};
    LocalDateTime now = At(8, 7, 6);

    explicit ClockScreen(int width = 80, int height = 25) : console(width, height) {
        app.setTimeSource(console.clock());
        app.initialize();
    }
    ClockView* place(bool withoutSeconds, bool onBottomRow) {
        const ClockPlacement p = PlaceClock(app.getExtent(), withoutSeconds, onBottomRow);
        auto* clock = new ClockView(p.bounds, [this] { return now; });
        // The bounds fit the screen as it is now; the resize test needs the grow mode as well.
        clock->growMode = p.growMode;
        app.insert(clock);
        app.clock = clock;
        return clock;
    }
};

TEST_F(ClockScreen, ShowsTheTimeAtTheRightOfTheMenuBarRow) {
    place(false, false);
    // Steps are queued here and played by app.run(). The second pause gives the idle step a chance
    // to update the clock after now has moved.
    console.pause().then([&] {
        EXPECT_EQ(console.row(0).substr(71), " 08:07:06");
        now = At(8, 7, 7);
    });
    console.pause().then([&] { EXPECT_EQ(console.row(0).substr(71), " 08:07:07"); });
    app.run();
    // A step left unplayed would skip its expectations silently, so the script must be used up.
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(ClockScreen, WithoutSecondsOnTheBottomRowShowsHoursAndMinutes) {
    place(true, true);
    console.pause().then([&] { EXPECT_EQ(console.row(24).substr(74), " 08:07"); });
    app.run();
}

TEST_F(ClockScreen, TakesColourTwoOfTheApplicationPalette) {
    place(false, false);
    console.pause().then([&] {
        const uint8_t expected = app.getPalette()[2];
        for (int x = 71; x < 80; ++x) EXPECT_EQ(console.attrAt(x, 0), expected) << x;
    });
    app.run();
}

TEST_F(ClockScreen, FollowsTheRightEdgeWhenTheScreenGrows) {
    place(false, true);
    // The bottom row moves from 24 to 29 and the left edge from 71 to 91, still 9 columns from the
    // right.
    console.pause().resize(100, 30).pause().then(
        [&] { EXPECT_EQ(console.row(29).substr(91), " 08:07:06"); });
    app.run();
}

// gtest builds a fixture without arguments, so another screen size needs its own type.
struct ClockScreen24 : ClockScreen {
    ClockScreen24() : ClockScreen(80, 24) {}
};

TEST_F(ClockScreen24, BottomRowOfAShortScreen) {
    place(false, true);
    console.pause().then([&] { EXPECT_EQ(console.row(23).substr(71), " 08:07:06"); });
    app.run();
}

}  // namespace
}  // namespace vx
