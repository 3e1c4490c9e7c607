#include "tools/clock_view.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vx {

namespace {

inline constexpr uint8_t kClockColor = 2;  // the owner's (menu bar) normal colour
inline constexpr size_t kTimeTextLength = 10;

void AppendTwoDigits(std::string& out, int value) {
    const int v = std::abs(value) % 100;
    out += char('0' + v / 10);
    out += char('0' + v % 10);
}

}  // namespace

ClockView::ClockView(const Rect& bounds, TimeSource timeSource)
    : View(bounds), timeSource_(std::move(timeSource)) {}

bool ClockView::differsFromShown(const LocalDateTime& now) const {
    // The stored second starts as 0xFFFF, so the first update always draws.
    // Hour and minute are compared too: an update exactly a minute after the
    // last one (the shell was away running a program) must not keep it.
    const bool secondMoved = std::abs(now.second - int(lastTime.second)) >= refreshSeconds;
    const bool minuteMoved = now.hour != lastTime.hour || now.minute != lastTime.minute;
    return secondMoved || minuteMoved;
}

// " hh:mm:" fills the first seven columns.
bool ClockView::showsSeconds() const {
    return size.x > 7;
}

void ClockView::update() {
    const LocalDateTime now = timeSource_();
    if (!differsFromShown(now)) return;
    lastTime.year = uint16_t(now.year);
    lastTime.month = uint16_t(now.month);
    lastTime.day = uint16_t(now.day);
    lastTime.hour = uint16_t(now.hour);
    lastTime.minute = uint16_t(now.minute);
    lastTime.second = uint16_t(now.second);
    timeText = formatTime(now.hour, now.minute, now.second).substr(0, kTimeTextLength);
    drawView();
}

uint64_t ClockView::msToNextChange() const {
    const LocalDateTime now = timeSource_();
    // Only a time that moved counts: a refreshSeconds of 0 redraws at every
    // update and must not keep the loop awake.
    const bool moved =
        now.second != lastTime.second || now.minute != lastTime.minute || now.hour != lastTime.hour;
    if (moved && differsFromShown(now)) return 0;
    const int intoSecond = std::clamp(now.hundredths, 0, 99) * 10;
    if (showsSeconds()) return uint64_t(1000 - intoSecond);
    return uint64_t((59 - std::clamp(now.second, 0, 59)) * 1000 + 1000 - intoSecond);
}

std::string ClockView::formatTime(int hour, int minute, int second) const {
    std::string text;
    AppendTwoDigits(text, hour);
    text += ':';
    AppendTwoDigits(text, minute);
    text += ':';
    AppendTwoDigits(text, second);
    return text;
}

void ClockView::draw() {
    const uint8_t color = mapColor(kClockColor);
    DrawBuffer line;
    line.moveChar(0, ' ', color, size.x);
    line.moveStr(0, " " + timeText, color);
    writeLine(0, 0, size.x, 1, line);
}

ClockPlacement PlaceClock(const Rect& screen, bool withoutSeconds, bool onBottomRow) {
    const int left = screen.b.x - (withoutSeconds ? 6 : 9);
    const int row = onBottomRow ? screen.b.y - 1 : screen.a.y;
    ClockPlacement placement;
    placement.bounds = Rect(left, row, screen.b.x, row + 1);
    placement.growMode = gfGrowLoX | gfGrowHiX;
    if (onBottomRow) placement.growMode |= gfGrowLoY | gfGrowHiY;
    return placement;
}

}  // namespace vx
