// The slot host the dialog verbs' tests hand in: it answers the texts it is
// given ("?", an empty slot, for the others) and records what is stored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cmddialogs/verb_slots.h"

namespace vx::testing {

class RecordingSlots : public VerbSlotHost {
  public:
    std::string SlotText(SlotRef slot) const override {
        const auto found = texts.find(slot.digit);
        return found == texts.end() ? "?" : found->second;
    }
    void StoreSlot(SlotRef slot, std::string_view value, bool rebuildMenus) override {
        last = {slot, std::string(value)};
        stored[slot.digit] = std::string(value);
        rebuilt = rebuildMenus;
    }

    std::map<int, std::string> texts;                     // by digit
    std::map<int, std::string> stored;                    // by digit
    std::optional<std::pair<SlotRef, std::string>> last;  // the last store
    bool rebuilt = false;                                 // its rebuild flag
};

}  // namespace vx::testing
