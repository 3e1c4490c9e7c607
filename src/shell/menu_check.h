// velkorix --check: each menu file compiled as the shell compiles it (same
// string table, built-in identifiers, .CFG for the right-hand texts), its
// .CMD file read as start-up reads it, and every problem printed as
//
//   FILE:LINE:COLUMN: error: what [the box the shell shows]
//   FILE:LINE:COLUMN: warning: what
//
// then one summary line. No terminal is needed.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "menulang/menu_diagnostics.h"

namespace vx {

// Exit statuses of the check.
inline constexpr int kCheckClean = 0;       // no error (warnings allowed)
inline constexpr int kCheckErrors = 1;      // at least one error
inline constexpr int kCheckUnreadable = 2;  // a file could not be read (or none was given)

// `files` are host paths as given. Problems go to `out`, unreadable files to
// `errors`. The catalogue must be open (the box texts come from it).
int RunMenuCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& errors);

// The lines of a .CMD file (its bytes) that start-up would ignore or that
// cannot work with a menu of `userItems` user items, in line order.
std::vector<MenuDiagnostic> CheckStartupCommands(std::string_view bytes, std::size_t userItems);

}  // namespace vx
