#include "tools/calendar_window.h"

#include "accessory_screen.h"
#include "platform/keys.h"
#include "toolkit/palette.h"

namespace vx {
namespace {

using testing::AccessoryScreen;
using testing::Cells;

// The window lies at (1, 1) of the desktop (screen row 2), its view at (2, 1)
// of the window.
constexpr int kViewLeft = 3, kViewTop = 3;

struct CalendarScreen : AccessoryScreen {
    void open(CalendarDate date) { OpenCalendar(app, date); }
    std::string viewRow(int y) const {
        return Cells(console.row(kViewTop + y), kViewLeft, kViewLeft + 20);
    }
    // The cell of the view at (x, y) is drawn in the selected-day colour.
    bool selected(int x, int y) const {
        return console.attrAt(kViewLeft + x, kViewTop + y) == kErrorAttribute;
    }
    void clickView(int x, int y) { console.click(kViewLeft + x, kViewTop + y); }
};

TEST_F(CalendarScreen, TitleMonthGridAndWeekLine) {
    open({2024, 5, 17});
    console.pause().then([&] {
        // The frame has room for 14 characters of the title.
        EXPECT_EQ(Cells(console.row(2), 1, 25), "╔═[■]═ Calendrier ROV ═╗");
        EXPECT_EQ(viewRow(0), "Mai       ▲▼ 2024 ▲▼");
        EXPECT_EQ(viewRow(1), "Di Lu Ma Me Je Ve Sa");
        EXPECT_EQ(viewRow(2), "          1  2  3  4");
        EXPECT_EQ(viewRow(4), "12 13 14 15 16 17 18");
        EXPECT_EQ(viewRow(6), "26 27 28 29 30 31   ");
        EXPECT_EQ(viewRow(7), std::string(20, ' '));
        EXPECT_EQ(viewRow(8), "   Semaine: 20      ");
        // 17 is the selected day: white on red; the rest in the window's text colour.
        EXPECT_TRUE(selected(15, 4));
        EXPECT_TRUE(selected(16, 4));
        EXPECT_FALSE(selected(17, 4));
        EXPECT_EQ(console.attrAt(kViewLeft, kViewTop + 8),
                  app.getPalette()[WindowPalette(wpBlueWindow)[6]]);
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(CalendarScreen, WeekLineAcrossTheTurnOfTheYear) {
    open({2026, 1, 3});
    console.pause().then([&] { EXPECT_EQ(viewRow(8), "   Semaine: 53      "); });
    console.key(kb::Right).then([&] { EXPECT_EQ(viewRow(8), "   Semaine: 1       "); });
    console.key(kb::Up).then([&] {
        EXPECT_EQ(Cells(viewRow(0), 0, 10), "Décembre  ");
        EXPECT_EQ(viewRow(8), "   Semaine: 53      ");  // Sunday 28 December 2025
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// In February 2024 Right goes from the 28th to the 29th, then to 1 March.
TEST_F(CalendarScreen, DayKeysInALeapFebruary) {
    open({2024, 2, 28});
    console.key(kb::Right).then([&] { EXPECT_TRUE(selected(12, 6)); });  // Thursday 29
    console.key(kb::Right).then([&] {
        EXPECT_EQ(Cells(viewRow(0), 0, 10), "Mars      ");
        EXPECT_TRUE(selected(15, 2));  // Friday 1 March
    });
    console.key(kb::Left).key(kb::Up).then([&] { EXPECT_TRUE(selected(12, 5)); });  // Thursday 22
    console.key(kb::Down).key(kb::Down).then([&] {
        EXPECT_EQ(Cells(viewRow(0), 0, 10), "Mars      ");
        EXPECT_TRUE(selected(12, 3));  // 22 + 14 - 29: Thursday 7 March
        EXPECT_EQ(viewRow(2).substr(15, 2), " 1");
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// PgDn from 31 January keeps day 31: February shows no selected day and the
// week is that of 2 March, counted on past the end of February.
TEST_F(CalendarScreen, PgDnKeepsADayPastTheEndOfTheMonth) {
    open({2024, 1, 31});
    console.key(kb::PgDn).then([&] {
        EXPECT_EQ(Cells(viewRow(0), 0, 10), "Février   ");
        for (int y = 2; y < 8; ++y)
            for (int x = 0; x < 20; ++x) EXPECT_FALSE(selected(x, y)) << x << "," << y;
        EXPECT_EQ(viewRow(8), "   Semaine: 9       ");
    });
    console.type("+").then([&] { EXPECT_TRUE(selected(0, 7)); });  // Sunday 31 March
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(CalendarScreen, MouseOnTheArrowsAndTheDays) {
    open({2024, 5, 17});
    clickView(11, 0);
    console.then([&] { EXPECT_EQ(viewRow(0), "Juin      ▲▼ 2024 ▲▼"); });
    clickView(10, 0);
    clickView(10, 0);
    clickView(19, 0);
    console.then([&] { EXPECT_EQ(viewRow(0), "Avril     ▲▼ 2025 ▲▼"); });
    clickView(18, 0);
    // April 2024 starts on a Monday; the blank after the 1 selects the 2nd.
    clickView(5, 2);
    console.then([&] { EXPECT_TRUE(selected(6, 2)); });
    // A cell past the end of the month selects its last day.
    clickView(19, 7);
    console.then([&] { EXPECT_TRUE(selected(6, 6)); });  // Tuesday 30
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(CalendarScreen, YearsStayWithinOneToNineThousandNineHundredNinetyNine) {
    open({12000, 12, 31});
    console.key(kb::Right).key(kb::PgDn).key(kb::CtrlPgDn).key(kb::Down).then([&] {
        EXPECT_EQ(viewRow(0), "Décembre  ▲▼ 9999 ▲▼");
        EXPECT_TRUE(selected(15, 6));  // Friday 31
    });
    console.key(kb::Esc);
    console.then([&] { open({1, 1, 1}); });
    console.key(kb::Left).key(kb::PgUp).key(kb::CtrlPgUp).key(kb::Up).then([&] {
        EXPECT_EQ(viewRow(0), "Janvier   ▲▼    1 ▲▼");
        EXPECT_TRUE(selected(3, 2));  // Monday 1 January of year 1
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(CalendarScreen, EscClosesIt) {
    open({2024, 5, 17});
    console.key(kb::Esc).pause().then(
        [&] { EXPECT_EQ(console.row(2).find("Calendrier"), std::string::npos); });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

}  // namespace
}  // namespace vx
