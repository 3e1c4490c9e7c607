#include "tools/epi_week.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vx {
namespace {

struct WeekCase {
    int day, month, year;
    int week;
};

// Known epidemiological weeks, Sunday to Saturday.
TEST(EpiWeek, KnownDates) {
    const WeekCase cases[] = {
        {3, 1, 2026, 53},    // a Saturday: the last week of 2025
        {4, 1, 2026, 1},     //
        {1, 1, 1999, 52},    // a Friday: the last week of 1998
        {2, 1, 1999, 52},    //
        {3, 1, 1999, 1},     // the Sunday that starts week 1
        {31, 12, 2008, 53},  // 2008 has 53 weeks
        {31, 12, 2013, 1},   // the week ending 4 January 2014
        {2, 1, 2021, 53},    // 2020 has 53 weeks
        {3, 1, 2021, 1},     //
        {1, 1, 1996, 1},     //
        {2, 3, 2024, 9},     //
        {3, 3, 2025, 10},    //
        {3, 1, 1976, 53},    // the first and last days of the old table's span
        {4, 1, 1976, 1},     //
        {27, 12, 2036, 52},  //
        // Outside it: 1975 and 2036 have 53 weeks, which the table missed.
        {31, 12, 1975, 53},
        {28, 12, 2036, 53},
        {1, 1, 2037, 53},
        {3, 1, 2037, 53},
        {4, 1, 2037, 1},
        // 2100 has no 29 February: Saturday 6 March ends week 9.
        {6, 3, 2100, 9},
        {7, 3, 2100, 10},
        {31, 12, 2100, 52},
        {3, 3, 1900, 9},
        {4, 3, 1900, 10},
        {1, 1, 2, 1},
        {1, 1, 9999, 52},
        {31, 12, 9999, 52},
    };
    for (const WeekCase& c : cases)
        EXPECT_EQ(EpiWeek(c.day, c.month, c.year), c.week)
            << c.day << '.' << c.month << '.' << c.year;
}

// A day past the end of the month counts on into the next one: 31 February
// is 3 March (2 March in a leap year).
TEST(EpiWeek, DayPastTheEndOfTheMonth) {
    EXPECT_EQ(EpiWeek(31, 2, 2025), EpiWeek(3, 3, 2025));
    EXPECT_EQ(EpiWeek(31, 2, 2024), EpiWeek(2, 3, 2024));
    EXPECT_EQ(DayOfWeek(31, 4, 2024), DayOfWeek(1, 5, 2024));
}

TEST(EpiWeek, YearsWithWeek53FollowTheWeekRule) {
    // Inside the span of the original table...
    const int inSpan[] = {1980, 1986, 1992, 1997, 2003, 2008, 2014, 2020, 2025, 2031};
    for (int year = 1976; year <= 2035; ++year) {
        const bool listed =
            std::find(std::begin(inSpan), std::end(inSpan), year) != std::end(inSpan);
        EXPECT_EQ(HasWeek53(year), listed) << year;
    }
    // ... and outside it, where two-digit years would repeat the wrong ones.
    EXPECT_TRUE(HasWeek53(1975));
    EXPECT_TRUE(HasWeek53(2036));
    EXPECT_TRUE(HasWeek53(2098));
    EXPECT_FALSE(HasWeek53(2103));
    EXPECT_TRUE(HasWeek53(2104));
}

struct WeekdayCase {
    int day, month, year;
    int weekday;  // 0 = Sunday
};

TEST(EpiWeek, DayOfWeekAndMonthLengths) {
    const WeekdayCase cases[] = {
        {1, 1, 1996, 1}, {3, 1, 2026, 6}, {29, 2, 2000, 2},
        {1, 3, 2100, 1}, {1, 1, 1, 1},    {31, 12, 9999, 5},
    };
    for (const WeekdayCase& c : cases)
        EXPECT_EQ(DayOfWeek(c.day, c.month, c.year), c.weekday)
            << c.day << '.' << c.month << '.' << c.year;
    EXPECT_EQ(MonthLength(2, 2024), 29);
    EXPECT_EQ(MonthLength(2, 2000), 29);
    EXPECT_EQ(MonthLength(2, 2100), 28);
    EXPECT_EQ(MonthLength(2, 1900), 28);
    EXPECT_EQ(MonthLength(12, 2023), 31);
    EXPECT_EQ(MonthLength(4, 2023), 30);
}

}  // namespace
}  // namespace vx
