// Checks on paths the user types into the file and directory dialogs.
// Paths are CP437 text as the resolver reads them (drive letters of the
// drive map, '\' or '/').
#pragma once

#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

// An existing directory; a root ("C:/", "/") exists when its drive does.
bool PathExists(std::string_view path);

// A name the host can hold as one file: its directory part, when given,
// exists; its last component is not empty, holds no NUL byte and no
// wildcard, and is not longer than the host allows. Blanks and the
// characters DOS refused (+ ; , = < > | " [ ]) are allowed.
bool CheckFileName(std::string_view name);

// The current directory, ending in '/'.
std::string CurrentDirectoryWithEnd();

// In a restricted shell, a file (`name` as shown, `host` its path) that
// lies outside the data directory: a box says so, and the answer is true.
bool RefuseOutsideData(std::string_view name, const HostPath& host);

}  // namespace vx
