// The clock: a one-line view showing the time of day as " hh:mm:ss", placed
// at the right end of the menu bar's or the status line's row. The
// application calls update() from its idle step; it redraws only when the
// shown second changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host_system.h"
#include "toolkit/view.h"

namespace vx {

// The time last shown. Only hour, minute and second are used; every byte is
// 0xFF until the first update, so that update always draws.
struct ClockTime {
    uint16_t year = 0xFFFF, month = 0xFFFF, day = 0xFFFF;
    uint16_t hour = 0xFFFF, minute = 0xFFFF, second = 0xFFFF;
};

class ClockView : public View {
  public:
    using TimeSource = std::function<LocalDateTime()>;

    // `timeSource` reads the local time (tests give their own).
    explicit ClockView(const Rect& bounds, TimeSource timeSource = CurrentDateTime);

    // Reads the time; when the second moved by at least refreshSeconds (or
    // the hour or minute changed), keeps it, formats it and redraws.
    void update();
    // Milliseconds until update() next has a change to show: 0 when it has
    // one now, else until the next second, or the next minute when the view
    // is too narrow to show the seconds.
    uint64_t msToNextChange() const;
    // Two digits each, leading zeros, joined by ':' (09:05:07).
    virtual std::string formatTime(int hour, int minute, int second) const;
    // Blanks in the owner's colour 2 (the menu bar's normal colour), then a
    // blank and the time from column 0; a narrow clock cuts the seconds off.
    void draw() override;

    uint8_t refreshSeconds = 1;
    ClockTime lastTime;
    std::string timeText;  // at most 10 characters

  private:
    bool differsFromShown(const LocalDateTime& now) const;
    bool showsSeconds() const;

    TimeSource timeSource_;
};

// Where a clock goes on a screen of extent `screen` (the application's full
// extent): the last 9 columns of the top row (6 without seconds), or of the
// bottom row. The grow mode keeps it there when the screen is resized.
struct ClockPlacement {
    Rect bounds;
    uint8_t growMode = 0;
};
ClockPlacement PlaceClock(const Rect& screen, bool withoutSeconds, bool onBottomRow);

}  // namespace vx
