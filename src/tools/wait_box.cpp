/*
 * Shows a centred modal box while work goes on in steps between events. The steps are registered
 * as idle work for as long as the box runs; the last one ends the modal run, and Esc can end it
 * sooner.
 */
#include "tools/wait_box.h"

#include <algorithm>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/idle_work.h"
#include "toolkit/program.h"
#include "toolkit/static_text.h"

namespace vx {

WaitBox::WaitBox(const std::string& message) {
    const int width =
        std::min<int>(int(message.size()) + 6, std::max(TheApplication()->size.x, 24));
    box_ = std::make_unique<Dialog>(Rect(0, 0, width, 5), CatalogueText(Msg::Information));
    box_->options |= ofCentered;
    box_->insert(new StaticText(Rect(1, 2, width - 1, 3), "\x03" + message));
}

// Defined here because the header only declares Dialog, and deleting it needs the full type.
WaitBox::~WaitBox() = default;

bool WaitBox::run() {
    Program* app = TheApplication();
    Group* owner = app->desktop() ? static_cast<Group*>(app->desktop()) : app;
    return owner->execView(box_.get()) != cmCancel;
}

void WaitBox::end() {
    box_->endModal(cmOK);
}

namespace {

class BoxedSteps final : public IdleWork {
  public:
    BoxedSteps(WaitBox& box, const std::function<bool()>& step) : box_(box), step_(step) {}
    bool idleStep() override {
        if (!step_()) return true;
        done_ = true;
        box_.end();
        return false;
    }
    bool done() const { return done_; }

  private:
    WaitBox& box_;
    const std::function<bool()>& step_;
    bool done_ = false;
};

}  // namespace

bool RunStepsInWaitBox(const std::string& message, const std::function<bool()>& step) {
    Program* app = TheApplication();
    if (!app) {
        while (!step()) {
        }
        return true;
    }
    WaitBox box(message);
    BoxedSteps steps(box, step);
    app->addIdleWork(steps);
    box.run();
    // The steps and the box are locals, so the program must let go of them before this returns.
    app->removeIdleWork(steps);
    // The steps' own flag decides, whatever command ended the box.
    return steps.done();
}

}  // namespace vx
