// The program with the standard window commands: cmTile and cmCascade lay
// out the desktop's tileable windows.
#pragma once

#include "toolkit/program.h"

namespace vx {

class Application : public Program {
  public:
    using Program::Program;

    void handleEvent(Event& event) override;
};

}  // namespace vx
