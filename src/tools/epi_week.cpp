/*
 * Works out week numbers by subtracting day counts. Each year is anchored at the Saturday before
 * its week 1, and both the week of a date and the length of a year follow from the distance to
 * such anchors.
 */
#include "tools/epi_week.h"

#include <cstdint>

#include "common/string_utils.h"

namespace vx {
namespace {

constexpr int kSaturday = 6;

int32_t DayCount(int day, int month, int year) {
    return DayNumber(day, month, year - 1900);
}

// The last Saturday on or before 3 January: the day before week 1 starts.
int32_t DayBeforeWeekOne(int year) {
    // In 1996, 3 January was a Wednesday (3): (3 + 7 - 6) % 7 = 4 days back is Saturday 30
    // December 1995.
    const int daysBack = (DayOfWeek(3, 1, year) + 7 - kSaturday) % 7;
    return DayCount(3, 1, year) - daysBack;
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int month, int year) {
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int DayOfWeek(int day, int month, int year) {
    // 1 January 1996, day 2450097, was a Monday.
    const int32_t weekday = (DayCount(day, month, year) + 2) % 7;
    // The remainder of a negative day count is negative and is moved into 0-6.
    return int(weekday < 0 ? weekday + 7 : weekday);
}

bool HasWeek53(int year) {
    // 371 days are 53 weeks; other years have 364, or 52.
    return DayBeforeWeekOne(year + 1) - DayBeforeWeekOne(year) == 371;
}

int EpiWeek(int day, int month, int year) {
    const int32_t n = DayCount(day, month, year) - DayBeforeWeekOne(year);
    const int week = int((n + 6) / 7);
    // 1 January 2000 is itself the anchor Saturday, so n and week are 0 and the date falls in week
    // 52 of 1999.
    if (week <= 0) return HasWeek53(year - 1) ? 53 : 52;
    if (week >= 53 && !HasWeek53(year)) return 1;
    return week;
}

}  // namespace vx
