// The box a view shows while work it waits for goes on between events: a
// line that says what it waits for, over the desktop; Esc gives up.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vx {

class Dialog;

class WaitBox {
  public:
    // `message` in CP437; for the running application, which must exist.
    explicit WaitBox(const std::string& message);
    ~WaitBox();
    // Until end() (true) or Esc (false).
    bool run();
    void end();

  private:
    std::unique_ptr<Dialog> box_;
};

// Runs `step` (a few milliseconds of work; true once done) between events
// in a box saying `message` until it is done; false when Esc came first.
// Without an application, the steps run in one go.
bool RunStepsInWaitBox(const std::string& message, const std::function<bool()>& step);

}  // namespace vx
