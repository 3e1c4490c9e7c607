// The line:column read-out in an editor window's bottom frame row, with a
// mark while the text has unsaved changes.
#pragma once

#include <cstdint>

#include "toolkit/view.h"

namespace vx {

struct TextCell {
    int64_t x = 0;  // column, TABs expanded
    int64_t y = 0;  // line
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

class PositionIndicator : public View {
  public:
    explicit PositionIndicator(const Rect& bounds);

    TextCell shownCell;
    bool changed = false;

    // Redraws only when something shown differs.
    void setValue(TextCell cell, bool isChanged);
    void draw() override;
    // Entries 1 normal, 2 while the window is dragged.
    const Palette& getPalette() const override;
    void setState(uint16_t mask, bool enable) override;
};

}  // namespace vx
