// The desktop's back-most view: a pattern of one character. Derived views
// (a picture, say) replace it through Desktop::setBackground.
#pragma once

#include "toolkit/view.h"

namespace vx {

inline constexpr uint8_t kDefaultPattern = 0xB0;  // ░

class Background : public View {
  public:
    explicit Background(const Rect& bounds, uint8_t pattern = kDefaultPattern);

    void draw() override;
    // One entry: the desktop colour (application entry 1).
    const Palette& getPalette() const override;

    uint8_t pattern;
};

}  // namespace vx
