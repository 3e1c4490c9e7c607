// A grid of colour cells to choose from, four to a row: 16 colours for the
// foreground, 8 for the background. Each choice is broadcast
// (cmColourForeground or cmColourBackground); cmColourValue shows the
// colour that the edited attribute holds.
#pragma once

#include <cstdint>

#include "toolkit/view.h"

namespace vx {

enum class SwatchLayer : uint8_t {
    Foreground,  // 16 colours, the low 4 bits of an attribute
    Background,  // 8 colours, the high 4 bits
};

class ColourSwatches : public View {
  public:
    ColourSwatches(const Rect& bounds, SwatchLayer layer);

    // Blanks in 0x70; cell c of row r three '█' in attribute r * 4 + c; the
    // chosen cell marks its middle with character 8 (in 0x70 for black).
    void draw() override;
    // Arrows (and Ctrl+S, D, E, X) step through the colours and wrap; a
    // press chooses the cell under the mouse while the button is held, and
    // the colour of the press again when the mouse leaves the grid.
    void handleEvent(Event& event) override;

    uint8_t maxColour() const { return layer_ == SwatchLayer::Foreground ? 15 : 7; }
    int selection = 0;

  private:
    void choose(int colour);
    int stepped(uint16_t keyCode) const;
    int colourAt(Point local) const;  // -1 outside the grid

    SwatchLayer layer_;
};

}  // namespace vx
