// The dialog of the DIALOG verb (and of PARAMETER when prompted):
//   DIALOG "prompt [file]" "picture" /option
// The prompt may name a text file in brackets, shown above it; "/N" in it
// breaks a line and "/C" centres. The picture (see picture.h) makes the
// input line; without one only OK and Annule show. The option is /G<d> or
// /P<d> (the value starts as that slot's and is stored there on OK) or
// D=default (kept in the case it was written).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmddialogs/verb_slots.h"
#include "toolkit/dialog.h"

namespace vx {

struct PromptLine {
    std::string prompt;   // bracketed name taken out, line controls applied
    int promptLines = 0;  // the line count of the prompt's layout
    std::string picture;  // as written, possibly a short form or empty
    std::optional<SlotRef> slot;
    std::string defaultValue;
    std::string textFile;  // the name in brackets, or empty
};

// nullopt when the line holds no quoted prompt, or an empty one: the verb
// then gives an empty result without a dialog.
std::optional<PromptLine> ReadPromptLine(std::string_view line);

// The lines of the bracketed file: nullopt unless it names a regular file.
// `count` is its number of lines, reading at most 12; `lines` are those
// that fit the 32,768-byte pane (each after one blank).
struct PromptFile {
    std::string name;
    int count = 0;
    std::vector<std::string> lines;
};
std::optional<PromptFile> ReadPromptFile(std::string_view name);

// The dialog for a line, its input line (if any) holding `initial`.
std::unique_ptr<Dialog> BuildPromptDialog(const PromptLine& line,
                                          const std::optional<PromptFile>& file,
                                          std::string_view initial);

struct PromptResult {
    bool cancelled = false;
    std::string text;  // the typed text, empty without an input line
};

// Runs the whole verb: reads the line, shows the dialog, and on OK stores
// the typed text ("?" when empty) into the named slot.
PromptResult PromptDialog(std::string_view line, bool rebuildMenus, VerbSlotHost& slots);

}  // namespace vx
