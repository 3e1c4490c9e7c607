// DOS wildcard matching on names of any length, without regard to letter case
// (CP437 upper-case map). A pattern with a dot is matched as name and
// extension, split at the last dot of each: "*.MNU" matches demo.mnu and
// a.b.mnu; an extension of "*" also matches names without a dot, so "*.*"
// matches every name. A pattern ending in "." matches names without an
// extension. A pattern without a dot is matched against the whole name.
// '*' matches any run of characters, '?' exactly one.
#pragma once

#include <string_view>

namespace vx {

bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace vx
