// The application's help context for the length of a scope: F1 in a
// dialog opened meanwhile, whose views name no context of their own, shows
// that topic. The previous context comes back on every way out.
#pragma once

#include <cstdint>

#include "toolkit/commands.h"
#include "toolkit/program.h"

namespace vx {

class ScopedHelpContext {
  public:
    explicit ScopedHelpContext(uint16_t context) : app_(TheApplication()) {
        if (!app_) return;
        previous_ = app_->helpCtx;
        app_->helpCtx = context;
    }
    ~ScopedHelpContext() {
        if (app_) app_->helpCtx = previous_;
    }
    ScopedHelpContext(const ScopedHelpContext&) = delete;
    ScopedHelpContext& operator=(const ScopedHelpContext&) = delete;

  private:
    Program* app_;
    uint16_t previous_ = hcNoContext;
};

}  // namespace vx
