// Work a view does between events rather than in one go: the program runs
// one short step of each piece of work whenever no input waits, and does
// not sleep while any is left, so that the work goes on without a key and
// a key is never kept waiting for more than one step.
#pragma once

namespace vx {

class IdleWork {
  public:
    virtual ~IdleWork() = default;
    // One step of about a millisecond; false once the work is done, which
    // removes it.
    virtual bool idleStep() = 0;
};

}  // namespace vx
