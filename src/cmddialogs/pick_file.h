// The dialog of the FILEDIALOG verb (and of FILEPARAM when prompted):
//   FILEDIALOG "mask" "title" /option
// The option is BREAK (the result as directory, name and extension) or
// /G<d>, /P<d> (the result is also stored in that slot).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cmddialogs/verb_slots.h"
#include "dialogs/file_pick_dialog.h"

namespace vx {

struct PickFileLine {
    std::string mask = "*.*";
    std::string title;  // message 140 when none is given
    bool breakApart = false;
    std::optional<SlotRef> slot;
};

// nullopt for a line without any double quote: an empty result, no dialog.
std::optional<PickFileLine> ReadPickFileLine(std::string_view line);

struct PickFileResult {
    bool cancelled = false;
    std::optional<PickedFile> file;  // none: the line asked nothing
    bool breakApart = false;
    // The result as a slot keeps it: the host path (CP437), or with /BREAK
    // its directory, name and extension separated by blanks.
    std::string text;
};

PickFileResult PickFile(std::string_view line, bool rebuildMenus, VerbSlotHost& slots);

}  // namespace vx
