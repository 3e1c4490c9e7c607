/*
 * Blocks SIGPIPE for the object's lifetime and consumes one that became pending meanwhile before
 * restoring the old mask, while one pending from before is left in place.
 */
#include "platform/sigpipe_held.h"

#include <time.h>

#include <cerrno>

namespace vx {

SigpipeHeld::SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_, &saved_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
}

SigpipeHeld::~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
        // A zero timeout makes sigtimedwait poll instead of wait.
        const timespec none{};
        while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace vx
