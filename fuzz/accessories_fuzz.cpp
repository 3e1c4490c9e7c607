// Types arbitrary keys and clicks into the calculator and the calendar: no
// crash, and after every event the calculator shows at most 15 characters
// of a number it can read back (or the error), and the calendar a date
// inside years 1-9999 with a week number 1-53.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/input_event.h"
#include "tools/calculator_window.h"
#include "tools/calendar_window.h"
#include "tools/epi_week.h"

namespace {

// Drives one calculator display and one calendar through a sequence of events decoded from the
// input, and aborts as soon as a state breaks a rule. The first three bytes choose the calendar's
// starting date, and each further group of three is one event. Both views live for the whole
// input, so an event meets the state its predecessors left. The view that took the event is
// checked right after it.
void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckCalculator(const vx::CalculatorEngine& engine) {
    using State = vx::CalculatorEngine::State;
    Check(engine.digits.size() <= vx::kCalcDigitsMax);
    Check(engine.sign == ' ' || engine.sign == '-');
    // In the error state the digits need not form a number; the length and sign rules above still
    // hold.
    if (engine.state == State::Error) return;
    Check(!engine.digits.empty());
    for (char c : engine.digits) Check((c >= '0' && c <= '9') || c == '.');
    const double value = engine.displayValue();
    Check(value == value);  // not NaN
}

void CheckCalendar(const vx::CalendarView& view) {
    Check(view.year >= vx::kFirstCalendarYear && view.year <= vx::kLastCalendarYear);
    Check(view.month >= 1 && view.month <= 12);
    Check(view.day >= 1 && view.day <= 31);
    // Reached only with month and day in range.
    const int week = vx::EpiWeek(view.day, view.month, view.year);
    Check(week >= 1 && week <= 53);
}

vx::Event Key(uint8_t high, uint8_t low) {
    return vx::Event::key(uint16_t(high << 8 | low));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    vx::CalculatorDisplay display(vx::Rect(0, 0, 18, 1));
    // The starting date can lie outside the calendar on either side: years run from -200 to 10000,
    // months from 0 to 13 and days from 0 to 32.
    vx::CalendarView calendar(vx::Rect(0, 0, 20, 9),
                              {data[0] * 40 - 200, data[1] % 14, data[2] % 33});
    display.select();
    calendar.select();
    // One or two bytes left at the end are ignored.
    for (size_t at = 3; at + 2 < size; at += 3) {
        const uint8_t kind = data[at], a = data[at + 1], b = data[at + 2];
        vx::Event event;
        switch (kind % 4) {
            case 0:
                event = Key(a, b);
                display.handleEvent(event);
                CheckCalculator(display.engine);
                break;
            case 1:
                // Goes straight to the engine, past the display's key handling.
                display.engine.PressKey(b);
                CheckCalculator(display.engine);
                break;
            case 2:
                event = Key(a, b);
                calendar.handleEvent(event);
                CheckCalendar(calendar);
                break;
            default:
                // Kind 3 presses the button and kind 7 repeats it.
                event.what = (kind & 4) ? vx::evMouseAuto : vx::evMouseDown;
                // Columns -2 to 21 and rows -1 to 10 reach past every edge of the 20 by 9 view.
                event.mouse.where = {a % 24 - 2, b % 12 - 1};
                event.mouse.buttons = vx::kLeftButton;
                calendar.handleEvent(event);
                CheckCalendar(calendar);
                break;
        }
    }
    return 0;
}
