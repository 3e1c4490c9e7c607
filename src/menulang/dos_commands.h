// Block lines are POSIX shell commands. A menu written for DOS starts lines
// with its internal commands, which the shell does not know ("DIR: not
// found"); this names the POSIX command to write instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// For a trimmed block line starting with DIR, TYPE, COPY, DEL, ERASE, MD,
// RD, REN, CD X:\..., a drive "X:" alone or SET NAME=value (any case, after
// an optional '@'): the advice to print. nullopt for any other line.
std::optional<std::string> DosCommandAdvice(std::string_view line);

}  // namespace vx
