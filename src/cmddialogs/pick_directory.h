// The PICKDIR verb: a directory chosen before the run.
//   PICKDIR "initial directory" "title" /option ...
// Options, each after '/': G<d> or P<d> (store the choice in that slot;
// with no initial directory, start from the slot's text), ADDSLASH (the
// stored value ends in '/'). After each option the add-slash flag is
// whether that option is ADDSLASH: the last one decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cmddialogs/verb_slots.h"
#include "platform/path_resolver.h"

namespace vx {

struct PickDirectoryLine {
    std::string initial;
    std::string title;
    bool addSlash = false;
    std::optional<SlotRef> slot;
};

// nullopt for a line without any double quote: an empty result, no dialog.
// `slots` gives the slot's text for an empty initial directory.
std::optional<PickDirectoryLine> ReadPickDirectoryLine(std::string_view line,
                                                       const VerbSlotHost& slots);

struct PickDirectoryResult {
    bool cancelled = false;
    bool asked = false;  // false: the line asked nothing
    std::string text;    // the directory as the dialog returns it
    HostPath host;       // the same as the host names it
};

PickDirectoryResult PickDirectory(std::string_view line, bool rebuildMenus, VerbSlotHost& slots);

}  // namespace vx
