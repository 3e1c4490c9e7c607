// The sample line of the field-colour dialog: a text repeated across its
// width in the attribute it edits, one byte of the dialog's record. The
// colours chosen (cmColourForeground, cmColourBackground) change that byte.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/view.h"

namespace vx {

class ColourSample : public View {
  public:
    ColourSample(const Rect& bounds, std::string text);

    // Edits `*byte` (which outlives the view, or until the next call) and
    // tells the others its value (cmColourValue).
    void pointAt(uint8_t& byte);
    void setText(std::string text);

    // Black on black (0) shows in the error attribute instead.
    void draw() override;
    void handleEvent(Event& event) override;

  private:
    std::string text_;
    uint8_t* byte_ = nullptr;
};

}  // namespace vx
