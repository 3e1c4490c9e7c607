// The small button beside an input line that opens its history list (a
// click, or Down while the line has the focus). The line's text enters the
// list when the line loses the focus and when its dialog closes with its
// data kept.
#pragma once

#include <cstdint>

#include "toolkit/view.h"

namespace vx {

class InputLine;

class HistoryButton : public View {
  public:
    HistoryButton(const Rect& bounds, InputLine* link, uint8_t historyId);

    InputLine* link;
    uint8_t historyId;

    void draw() override;
    // Entries 1 arrow, 2 sides.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;

    // Runs the list over the dialog; a choice replaces the line's text.
    void openList();
    void recordHistory();
};

}  // namespace vx
