// Holds SIGPIPE back around a write to a pipe or FIFO, so that a reader
// that went away gives EPIPE whatever the process does with the signal; a
// SIGPIPE the write raised is taken off again.
#pragma once

#include <signal.h>

namespace vx {

class SigpipeHeld {
  public:
    SigpipeHeld();
    ~SigpipeHeld();
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  private:
    sigset_t pipe_{}, saved_{};
    bool wasPending_ = false;
};

}  // namespace vx
