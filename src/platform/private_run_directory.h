// Where the run files of a user go when no swap directory is given: places
// that no other user can list, plant a name in or block.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_resolver.h"

namespace vx {

// The candidates, best first: XDG_RUNTIME_DIR when it is a directory of
// ours that only we may enter; then velkorix-<uid> under TMPDIR and under
// /tmp, created with mode 0700 when missing. A directory that is a symbolic
// link, not ours, or open to others is passed over (one of ours is closed
// to others again).
std::vector<HostPath> PrivateRunDirectories(
    const std::function<std::optional<std::string>(std::string_view name)>& environment);

}  // namespace vx
