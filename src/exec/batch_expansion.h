// The expansion of lines written to a batch file that velkorix-cmd runs.
// Values are data, never code: a global string, a parameter value or the
// password is not inserted but stays in the line as a reference (%G1, %P3,
// %PASSWORD) that velkorix-cmd resolves to the slot's text, by the shell
// context the reference stands in. This side decides no shell context.
//
// Left to right: `%%` is paired first and stays `%%` (a literal `%` for
// velkorix-cmd, so `%%G1` is the text %G1); `%0`-`%9` stay for velkorix-cmd;
// a value macro (any letter case) becomes its reference in upper case; in
// the text between those, %NAME% becomes the environment value with each of
// its `%` doubled (so it is not read again), as menu authors know it.
//
// The verbs of a line see the plain expansion (ExpandMacros) instead.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exec/macro_expansion.h"
#include "exec/run_values.h"

namespace vx {

struct BatchLine {
    std::string text;                  // CP437
    std::set<std::string> references;  // the values it refers to ("G1", "PASSWORD")
};

BatchLine ExpandBatchLine(std::string_view line, const MacroSources& sources);

// What velkorix-cmd receives for a run: the batch parameters (already host
// bytes: a chosen file keeps its own) and the referenced values as the
// slots hold them now ("?" gives an empty value), in the host's charset.
RunValues ResolveRunValues(const std::set<std::string>& references,
                           const std::vector<std::string>& hostWords, const MacroSources& sources);

}  // namespace vx
