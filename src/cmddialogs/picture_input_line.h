// An input line that takes only text fitting a picture: each typed or
// pasted character is checked at once (refused with a beep), literals are
// filled in, and the dialog cannot be closed (other than cancelled) on a
// text that is not complete.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cmddialogs/picture.h"
#include "toolkit/input_line.h"

namespace vx {

class PictureInputLine : public InputLine {
  public:
    PictureInputLine(const Rect& bounds, PictureDefinition picture);

    const std::string& picture() const { return picture_; }
    void handleEvent(Event& event) override;
    // Anything but cancel (and the checks of creation and focus moves)
    // needs a complete text: otherwise "You must complete input line".
    bool valid(uint16_t command) override;

    // The typing rule for one character; false when it was refused.
    bool typeCharacter(char c);

  private:
    // The text's length once the typed character has replaced what it replaces.
    int sizeAfterDeletion() const;
    std::string picture_;
};

// nullptr for a short form that names no picture.
std::unique_ptr<PictureInputLine> CreatePictureInputLine(const Rect& bounds,
                                                         std::string_view written);

}  // namespace vx
