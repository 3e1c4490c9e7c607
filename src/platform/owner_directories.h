// Directories a user's own files go in (~/.config/velkorix/), made when
// missing.
#pragma once

#include "platform/path_resolver.h"

namespace vx {

// Makes each missing directory of `path` with mode 0700 (an existing one
// is left as it is). 0, or the errno of the first that could not be made.
int MakeOwnerOnlyDirectories(const HostPath& path);

}  // namespace vx
