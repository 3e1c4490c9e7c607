// The expansion of lines written to a batch file that velkorix-cmd runs.
// Values are data, never code: a global string, a parameter value or the
// password is not inserted but stays in the line as a reference (%G1, %P3,
// %PASSWORD) that velkorix-cmd resolves to the slot's text, by the shell
// context the reference stands in. This side decides no shell context.
//
// Left to right: `%%` is paired first and stays `%%` (a literal `%` for
// velkorix-cmd, so `%%G1` is the text %G1); `%0`-`%9` stay for velkorix-cmd;
// a value macro (any letter case) becomes its reference in upper case; in
// the text between those, %NAME% (as menu authors know it) stays a
// reference too, whose value the shell looks up and sends, and every other
// `%` is written `%%`, so velkorix-cmd reads no reference the shell did not
// mean.
//
// The verbs of a line see the plain expansion (ExpandMacros) instead.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exec/macro_expansion.h"
#include "exec/run_values.h"

namespace vx {

struct BatchLine {
    std::string text;  // CP437
    // The values it refers to, by reference name ("G1", "PASSWORD", the
    // EnvironmentKey of %NAME%) -> the environment name as written (CP437),
    // empty for a slot.
    std::map<std::string, std::string> references;
};

BatchLine ExpandBatchLine(std::string_view line);

// What velkorix-cmd receives for a run: the batch parameters (already host
// bytes: a chosen file keeps its own) and the referenced values as the
// slots and the environment hold them now ("?" and an unset variable give
// an empty value), in the host's charset.
RunValues ResolveRunValues(const std::map<std::string, std::string>& references,
                           const std::vector<std::string>& hostWords, const MacroSources& sources);

}  // namespace vx
