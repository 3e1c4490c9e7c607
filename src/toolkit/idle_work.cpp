#include "toolkit/idle_work.h"

#include "toolkit/program.h"

namespace vx {

bool IdleWorkSlot::start() {
    if (program_) return true;
    program_ = TheApplication();
    if (program_) program_->addIdleWork(work_);
    return program_ != nullptr;
}

void IdleWorkSlot::stop() {
    if (program_) program_->removeIdleWork(work_);
    program_ = nullptr;
}

}  // namespace vx
