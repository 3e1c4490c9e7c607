// What the user must learn of an edit of VELKORIX.CFG that did not save:
// the file cannot be written here (message 175) or its record cannot be read.
#pragma once

#include "common/shared_config.h"

namespace vx {

// Shows nothing when the edit was saved or left the file alone.
void ReportSharedEdit(const SharedEdit& edit);

}  // namespace vx
