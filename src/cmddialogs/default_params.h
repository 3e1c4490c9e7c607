// The default-parameter dialog (menu command 110): the nine labels and
// values of the parameter table. Values keep the letter case they were typed
// in (they may be host paths or command text).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/global_tables.h"

namespace vx {

// What the dialog shows: a 60 x 16 box titled `title`, help context 1024,
// the static `header`, then for each entry a label line (at most
// 255 characters, a display text) and a value line that scrolls (values may be
// paths: never cut), the value line labelled `valueLabels[i]` (%P~1~ ...),
// and the buttons OK (default) and Annule.
struct ParameterDialogSpec {
    std::string title;
    std::string header;
    uint16_t helpContext = 1024;
    std::array<std::string, kSlotCount> valueLabels;
    std::array<ParamEntry, kSlotCount> entries;
};

class ParameterDialogHost {
  public:
    virtual ~ParameterDialogHost() = default;
    // Runs the dialog; the 18 lines as left by the user, or nullopt when cancelled.
    virtual std::optional<std::array<ParamEntry, kSlotCount>> RunParameterDialog(
        const ParameterDialogSpec& spec) = 0;
    virtual void RequestMenuReload() = 0;
};

// Unlabelled entries get message 106 first (kept even when cancelled). On OK
// every label and value is stored without surrounding blanks ("?" for an
// empty value) and the menus are rebuilt.
void EditDefaultParameters(ParamTable& table, ParameterDialogHost& host);

}  // namespace vx
