// The epidemiological-week calendar: a month grid with arrows for the month
// and the year, the selected day, and that day's week number.
#pragma once

#include <array>
#include <string>

#include "toolkit/dialog.h"

namespace vx {

class Program;

inline constexpr uint16_t kCalendarHelpContext = 1027;

struct CalendarDate {
    int year = 2000, month = 1, day = 1;
};

class CalendarView : public View {
  public:
    // Years outside 1-9999 are brought inside.
    CalendarView(const Rect& bounds, const CalendarDate& today);

    // Month and year with their arrows, the day header, six rows of weeks
    // (the selected day in colour 10, which the window's palette does not
    // map: white on red), and the week line.
    void draw() override;
    // Clicks and auto-repeat on the days and arrows; the month, day and year
    // keys. The view is redrawn after each.
    void handleEvent(Event& event) override;

    // The year, month and day shown (the day may lie past the month's end,
    // after a change of month), and the length of that month.
    int year;
    int month;
    int monthDays;
    int day;

  private:
    // Moves by whole months; false (nothing changes) past 1-9999.
    bool StepMonth(int months);
    void StepYear(int years);
    void NextDay();
    void PreviousDay();
    void Click(Point at);
    bool HandleKey(uint16_t keyCode);

    std::array<std::string, 12> monthNames_;  // 10 characters each
    std::string dayHeader_;
    std::string weekLabel_;
};

class CalendarWindow : public Dialog {
  public:
    // At (1, 1)-(25, 13) of the desktop, on the blue window palette.
    explicit CalendarWindow(const CalendarDate& today);

    const Palette& getPalette() const override;
    // Esc closes the calendar; the rest is the dialog's.
    void handleEvent(Event& event) override;

    CalendarView* view = nullptr;
};

// A new calendar showing `today` on the application's desktop, unless the
// validity check refuses it.
void OpenCalendar(Program& app, const CalendarDate& today);

}  // namespace vx
