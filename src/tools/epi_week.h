// Dates of the epidemiological-week calendar. Weeks run from Sunday to
// Saturday; week 1 of a year is the first such week with at least four days
// in January, and the January days before it belong to the last week (52 or
// 53) of the year before. Gregorian calendar throughout.
#pragma once

namespace vx {

inline constexpr int kFirstCalendarYear = 1;
inline constexpr int kLastCalendarYear = 9999;

bool IsLeapYear(int year);
// 28 to 31 days; `month` is 1-12.
int MonthLength(int month, int year);
// 0 = Sunday ... 6 = Saturday. A day past the end of its month counts on
// into the next month.
int DayOfWeek(int day, int month, int year);
// True when week 1 of the next year starts 371 days after this year's.
bool HasWeek53(int year);
// 1-53; the day may run past the end of its month, as DayOfWeek.
int EpiWeek(int day, int month, int year);

}  // namespace vx
