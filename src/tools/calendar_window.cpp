#include "tools/calendar_window.h"

#include <algorithm>
#include <cmath>

#include "catalogue/message_catalogue.h"
#include "platform/keys.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "tools/epi_week.h"

namespace vx {
namespace {

constexpr uint16_t kFirstMonthText = 240;  // "Janvier" ... "Décembre" (251)
constexpr uint16_t kTitleText = 252;       // "Calendrier ROVN"
constexpr uint16_t kDayHeaderText = 253;   // "Di Lu Ma Me Je Ve Sa"
constexpr uint16_t kWeekLabelText = 254;   // "   Semaine:"
constexpr size_t kMonthNameWidth = 10;
constexpr uint8_t kNormalColor = 6;
constexpr uint8_t kSelectedColor = 10;
constexpr int kCellWidth = 3;
constexpr int kFirstWeekRow = 2;
constexpr int kWeekRows = 6;
// The arrows of the title row.
constexpr int kPreviousMonthX = 10, kNextMonthX = 11, kPreviousYearX = 18, kNextYearX = 19;
constexpr uint8_t kUpArrow = 30, kDownArrow = 31;

// Cuts longer text as well as filling up shorter text, so what follows it keeps its column.
std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string RightAligned(int value, size_t width) {
    const std::string digits = std::to_string(value);
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

// The members are initialised in the order of their declaration, and monthDays depends on it:
// month and year must already be in range when the length is worked out.
CalendarView::CalendarView(const Rect& bounds, const CalendarDate& today)
    : View(bounds),
      year(std::clamp(today.year, kFirstCalendarYear, kLastCalendarYear)),
      month(std::clamp(today.month, 1, 12)),
      monthDays(MonthLength(month, year)),
      day(std::clamp(today.day, 1, 31)),
      dayHeader_(CatalogueText(kDayHeaderText)),
      weekLabel_(CatalogueText(kWeekLabelText)) {
    options |= ofSelectable;
    // Auto-repeat events let a button held on an arrow go on stepping.
    eventMask |= evMouseAuto;
    for (size_t i = 0; i < monthNames_.size(); ++i)
        monthNames_[i] = Padded(CatalogueText(uint16_t(kFirstMonthText + i)), kMonthNameWidth);
}

void CalendarView::draw() {
    // Worked out again because year and month are public and can be set without the step methods.
    monthDays = MonthLength(month, year);
    const uint8_t normal = mapColor(kNormalColor);
    const uint8_t selected = mapColor(kSelectedColor);
    auto blankLine = [&] {
        DrawBuffer line(size.x);
        line.moveChar(0, ' ', normal, size.x);
        return line;
    };

    DrawBuffer title = blankLine();
    const std::string arrows = {char(kUpArrow), char(kDownArrow)};
    title.moveStr(
        0, monthNames_[size_t(month - 1)] + arrows + " " + RightAligned(year, 4) + " " + arrows,
        normal);
    writeLine(0, 0, size.x, 1, title);

    DrawBuffer header = blankLine();
    header.moveStr(0, dayHeader_, normal);
    writeLine(0, 1, size.x, 1, header);

    // Starts at or before day 1 so that the first lands under its weekday, Sunday being 0. For a
    // month that begins on a Wednesday (3) it starts at -2: three cells stay blank and column 3
    // shows 1. The longest case, 6 blanks and 31 days, needs 37 of the 42 cells.
    int cellDay = 1 - DayOfWeek(1, month, year);
    for (int row = 0; row < kWeekRows; ++row) {
        DrawBuffer line = blankLine();
        for (int column = 0; column < 7; ++column, ++cellDay) {
            if (cellDay < 1 || cellDay > monthDays) continue;
            line.moveStr(column * kCellWidth, RightAligned(cellDay, 2),
                         cellDay == day ? selected : normal);
        }
        writeLine(0, kFirstWeekRow + row, size.x, 1, line);
    }

    DrawBuffer week = blankLine();
    week.moveStr(0, weekLabel_ + " " + std::to_string(EpiWeek(day, month, year)), normal);
    writeLine(0, kFirstWeekRow + kWeekRows, size.x, 1, week);
}

bool CalendarView::StepMonth(int months) {
    // Counting in months since year 0 makes the year carry by itself: January 2000 less one is
    // 24000 - 1 = 23999, which gives year 1999 and 11 + 1 = December. January of year 1 less one
    // is 11, year 0, and is refused.
    const int index = year * 12 + (month - 1) + months;
    const int newYear = index / 12;
    if (newYear < kFirstCalendarYear || newYear > kLastCalendarYear) return false;
    year = newYear;
    month = index % 12 + 1;
    monthDays = MonthLength(month, year);
    return true;
}

void CalendarView::StepYear(int years) {
    // Stops at the first or last year, where StepMonth would refuse the move.
    year = std::clamp(year + years, kFirstCalendarYear, kLastCalendarYear);
    monthDays = MonthLength(month, year);
}

void CalendarView::NextDay() {
    if (day + 1 <= MonthLength(month, year)) {
        // On the last day the month changes first and the day follows only if that worked, so 31
        // December 9999 stays.
        ++day;
    } else if (StepMonth(1)) {
        day = 1;
    }
}

void CalendarView::PreviousDay() {
    if (day > 1) {
        --day;
    } else if (StepMonth(-1)) {
        // Read after the step, so this is the length of the month just entered.
        day = MonthLength(month, year);
    }
}

void CalendarView::Click(Point at) {
    if (at.x >= 0 && at.x <= 20 && at.y >= kFirstWeekRow && at.y < kFirstWeekRow + kWeekRows) {
        // Rounding gives a cell its two digits and the blank before them: x = 2, 3 and 4 all mean
        // column 1.
        const int cell = int(std::lround(at.x / double(kCellWidth))) + (at.y - kFirstWeekRow) * 7;
        // The reverse of the layout in draw(). With the first on a Wednesday (3), x = 10, y = 3 is
        // cell 3 + 7 = 10 and day 10 - 3 + 1 = 8. Blank cells give the first or last day of the
        // month.
        day = std::clamp(cell - DayOfWeek(1, month, year) + 1, 1, MonthLength(month, year));
        return;
    }
    if (at.y != 0) return;
    if (at.x == kNextMonthX) StepMonth(1);
    if (at.x == kPreviousMonthX) StepMonth(-1);
    if (at.x == kNextYearX) StepYear(1);
    if (at.x == kPreviousYearX) StepYear(-1);
}

bool CalendarView::HandleKey(uint16_t keyCode) {
    // The low byte is the character, so + and - count whatever the rest of the key code says.
    const uint8_t c = uint8_t(keyCode & 0xFF);
    if (c == '+' || keyCode == kb::PgDn) {
        StepMonth(1);
    } else if (c == '-' || keyCode == kb::PgUp) {
        StepMonth(-1);
    } else if (keyCode == kb::Right) {
        NextDay();
    } else if (keyCode == kb::Left) {
        PreviousDay();
    } else if (keyCode == kb::Down) {
        // Taken before StepMonth changes the month: 28 January + 7 is 35, less 31 gives 4
        // February.
        const int length = MonthLength(month, year);
        if (day + 7 <= length) {
            day += 7;
        } else if (StepMonth(1)) {
            day = day + 7 - length;
        }
    } else if (keyCode == kb::Up) {
        if (day - 7 >= 1) {
            day -= 7;
        } else if (StepMonth(-1)) {
            // Here the length of the month entered is needed: from 3 March 2001, 3 - 7 + 28 gives
            // 24 February.
            day = day - 7 + MonthLength(month, year);
        }
    } else if (keyCode == kb::CtrlPgDn) {
        StepYear(1);
    } else if (keyCode == kb::CtrlPgUp) {
        StepYear(-1);
    } else {
        // Unknown keys are left in the event for the dialog. A known key counts as handled even
        // when the year limit stops the move.
        return false;
    }
    return true;
}

void CalendarView::handleEvent(Event& event) {
    View::handleEvent(event);
    if (!getState(sfSelected)) return;
    if (event.what == evMouseDown || event.what == evMouseAuto) {
        Click(makeLocal(event.mouse.where));
        clearEvent(event);
        drawView();
    } else if (event.what == evKeyDown && HandleKey(event.keyDown.keyCode)) {
        clearEvent(event);
        drawView();
    }
}

CalendarWindow::CalendarWindow(const CalendarDate& today)
    : Dialog(Rect(1, 1, 25, 13), CatalogueText(kTitleText)) {
    paletteKind = wpBlueWindow;
    helpCtx = kCalendarHelpContext;
    // The view's 20 x 9 cells just hold its content: the last arrow and the last day column end at
    // x = 19, and title, header, six weeks and week line make nine rows.
    view = new CalendarView(Rect(2, 1, 22, 10), today);
    insert(view);
}

const Palette& CalendarWindow::getPalette() const {
    // Fixed on blue: neither paletteKind nor a custom palette changes it.
    return WindowPalette(wpBlueWindow);
}

void CalendarWindow::handleEvent(Event& event) {
    if (event.what == evKeyDown && event.keyDown.keyCode == kb::Esc) {
        // Replaced before the dialog sees it, so closing takes the cmClose path in Window, with
        // its checks of flags and modal state.
        event = Event::command(evCommand, cmClose);
    }
    Dialog::handleEvent(event);
}

void OpenCalendar(Program& app, const CalendarDate& today) {
    Desktop* desktop = app.desktop();
    if (!desktop) return;
    View* window = app.validView(new CalendarWindow(today));
    if (window) desktop->insert(window);
}

}  // namespace vx
