// A scroll bar, vertical when one column wide, horizontal otherwise. Its
// value runs from minVal to maxVal; the arrows step by arStep, the page
// areas by pgStep, the indicator drags. Every change of value tells the
// owner with broadcast cmScrollBarChanged (info: the bar).
#pragma once

#include "toolkit/view.h"

namespace vx {

class ScrollBar : public View {
  public:
    explicit ScrollBar(const Rect& bounds);

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;
    // With the keyboard option the bar takes its keys itself (Up, Down,
    // PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn when vertical; Left, Right, Ctrl+Left,
    // Ctrl+Right, Home, End when horizontal), before the focused view.
    void setKeyboard(bool enable);
    bool keyboard() const { return (options & ofPreProcess) != 0; }

    bool vertical() const { return size.x == 1; }
    void setParams(int value, int minVal, int maxVal, int pgStep, int arStep);
    void setValue(int value);
    void setRange(int minVal, int maxVal);

    void draw() override;
    // Entries 1 page area, 2 arrows, 3 indicator.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;

    // The part of the bar at a position along it.
    enum class Part { UpArrow, DownArrow, PageUp, PageDown, Indicator };

  private:
    int length() const { return vertical() ? size.y : size.x; }
    int indicatorPos() const;
    Part partAt(int pos) const;
    int stepFor(Part part) const;
};

}  // namespace vx
