// Where the run files of a user go when no swap directory is given: places
// that no other user can list, plant a name in or block.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

// Offers `use` the candidates, best first, until it takes one (returns
// true): XDG_RUNTIME_DIR when it is a directory of ours that only we may
// enter; then velkorix-<uid> under TMPDIR and under /tmp, created with mode
// 0700 when missing. A directory that is a symbolic link, not ours, or open
// to others is passed over (one of ours in a shared directory is closed to
// others again). False when none was taken.
bool ForEachPrivateRunDirectory(
    const std::function<std::optional<std::string>(std::string_view name)>& environment,
    const std::function<bool(const HostPath& directory)>& use);

}  // namespace vx
