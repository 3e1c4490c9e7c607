// Text that wraps at word boundaries within the view. CR (with or without
// the LF after it) breaks the line; character 3 centres what follows it up
// to the next break. What does not fit is cut at the bottom.
#pragma once

#include <string>
#include <vector>

#include "toolkit/view.h"

namespace vx {

inline constexpr char kCenterMark = '\x03';

class StaticText : public View {
  public:
    StaticText(const Rect& bounds, std::string text);

    std::string text;

    void draw() override;
    // Entry 1: the text.
    const Palette& getPalette() const override;
};

// The rows the text occupies in a view `width` cells wide: each row's text
// and whether it is centred. Exposed for views that lay texts out alike.
struct WrappedRow {
    std::string text;
    bool centred = false;
};
std::vector<WrappedRow> WrapStaticText(std::string_view text, int width, int maxRows);

}  // namespace vx
