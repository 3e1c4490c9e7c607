// An input line that shows every character of its text as '*' (passwords);
// editing, selection and scrolling are the input line's.
#pragma once

#include "toolkit/input_line.h"

namespace vx {

class MaskedInputLine : public InputLine {
  public:
    using InputLine::InputLine;
    std::string displayText() const override { return std::string(data.size(), '*'); }
};

}  // namespace vx
