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

class Program;

// The owner's hold on its work's registration: started once there is a
// program to run it, stopped when the owner goes (or earlier), told when
// the program dropped the work after its last step.
class IdleWorkSlot {
  public:
    explicit IdleWorkSlot(IdleWork& work) : work_(work) {}
    ~IdleWorkSlot() { stop(); }
    IdleWorkSlot(const IdleWorkSlot&) = delete;
    IdleWorkSlot& operator=(const IdleWorkSlot&) = delete;

    // With the running program, once; false when there is none.
    bool start();
    void stop();
    // The step that returns false says so first.
    void finished() { program_ = nullptr; }
    bool active() const { return program_ != nullptr; }

  private:
    IdleWork& work_;
    Program* program_ = nullptr;
};

}  // namespace vx
