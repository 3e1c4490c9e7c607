// The caption of another control: its hot key (Alt+letter, or the letter
// when the focused control leaves it) and a click focus the linked control,
// and it lights up while that control has the focus.
#pragma once

#include <string>

#include "toolkit/view.h"

namespace vx {

class Label : public View {
  public:
    Label(const Rect& bounds, std::string text, View* link);

    std::string text;
    View* link;

    void draw() override;
    // Entries 1 normal, 2 selected (lit), 3 shortcut, 4 lit shortcut.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;

  private:
    void focusLink();
    bool light_ = false;
};

}  // namespace vx
