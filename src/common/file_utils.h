// File existence as the shell's common routines define it.
#pragma once

#include <string_view>

namespace vx {

// True when a directory search for the path with every attribute finds an
// entry: a directory exists too, and a pattern with wildcards exists when
// anything matches it.
bool FileExists(std::string_view path);

}  // namespace vx
