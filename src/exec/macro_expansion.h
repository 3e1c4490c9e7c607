// Macros of command lines, target file names and the screen picture:
// %G<d> and %P<d> (the slot tables), %PASSWORD (the plain menu password) and
// %NAME% (environment variables). `%0`-`%9` and `%%` are left for the
// command interpreter.
//
// Two passes, as menu authors know them: the slot pass (an inserted value is
// examined again from its second character), then the environment pass (an
// inserted value is examined again from its first character).
//
// Termination: a value is never expanded again inside its own insertion (a
// %G1 inside the text that %G1 inserted, a %HOME% inside the value of HOME,
// stays as written), and each pass makes at most kMaxSubstitutions
// substitutions. Self-references therefore cannot loop, however the values
// refer to each other.
//
// Insert mode serves text that is run or names files: it is never cut.
// Overlay mode serves the screen picture, a display text: cut at 255.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/global_tables.h"

namespace vx {

inline constexpr int kMaxSubstitutions = 4096;

// What the macros read: the shell fills it from its settings, the stored
// password and the process environment.
struct MacroSources {
    const GlobalStringTable* globals = nullptr;
    const ParamTable* params = nullptr;
    std::function<std::string()> plainPassword;  // empty text when no password is set
    std::function<std::optional<std::string>(std::string_view name)> environment;
};

// `inserted`, when given, ends with one flag per byte of the result: true
// where a substitution put the byte (a value), false where the text had it.
void ExpandMacros(std::string& text, bool overlay, bool allowPassword, const MacroSources& sources,
                  std::vector<bool>* inserted = nullptr);

// The slot value a %G<d> / %P<d> macro stands for ("?" is empty), or nullopt
// when `kind` (any case) is neither G nor P or `digit` names no slot.
std::optional<std::string> SlotMacroValue(char kind, char digit, const MacroSources& sources);

// True when the 8 characters at `at` read PASSWORD in any case.
bool IsPasswordMacroAt(std::string_view text, std::size_t at);

// After the run: the first `%` of the target file of VIEW, HELP and the
// ROUTE verbs and the character after it become `firstResult` (the first
// batch parameter). The target is not expanded again (it was, with its
// line), and a `%` a value brought (`fromValue`, one flag per byte of the
// target; empty when none did) stays text.
std::string SubstituteResult(std::string_view target, std::string_view firstResult,
                             const std::vector<bool>& fromValue = {});

}  // namespace vx
