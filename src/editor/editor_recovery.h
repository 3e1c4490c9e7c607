// On an ending signal or a closed terminal every modified editor text is
// written to a recovery file (beside its file, else in the user's state
// directory) in the text's own format, as a save would write it: its
// encoding, line ends and byte-order mark.
#pragma once

#include <vector>

#include "platform/path_resolver.h"

namespace vx {

class Group;

// The files written, all listed for the next start.
std::vector<HostPath> SaveRecoveryTexts(Group& desktop);

}  // namespace vx
