// Where the run files of a user go when no swap directory is given: places
// that no other user can list, plant a name in or block.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/run_directory.h"

namespace vx {

using RunDirectoryUse = std::function<bool(const std::shared_ptr<const RunDirectory>& directory)>;

// Offers `use` the candidates, best first, until it takes one (returns
// true): XDG_RUNTIME_DIR when it is a directory of ours that only we may
// enter; then velkorix-<uid> under TMPDIR and under /tmp, created with mode
// 0700 when missing, or, when another user (or a link) holds that name, a
// fresh directory with a random name beside it, removed at exit. Each is
// offered open, having passed the private test on its descriptor. False
// when none was taken.
bool ForEachPrivateRunDirectory(
    const std::function<std::optional<std::string>(std::string_view name)>& environment,
    const RunDirectoryUse& use);

}  // namespace vx
