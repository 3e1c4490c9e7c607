// On an ending signal every modified editor text is written to a recovery
// file (beside its file, else in the user's state directory), as the
// editor holds it: code page 437 with CR LF line ends.
#pragma once

#include <vector>

#include "platform/path_resolver.h"

namespace vx {

class Group;

// The files written, each also listed for the next start.
std::vector<HostPath> SaveRecoveryTexts(Group& desktop);

}  // namespace vx
