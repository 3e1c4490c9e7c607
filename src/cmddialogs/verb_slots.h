// The slot that the option of a DIALOG, PARAMETER, FILEDIALOG or FILEPARAM
// line names (/G<d> a global string, /P<d> a parameter value), and what
// the dialogs need of the application to read and store it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

enum class SlotKind { Global, Parameter };

struct SlotRef {
    SlotKind kind;
    int digit;  // 1 to 9
    bool operator==(const SlotRef&) const = default;
};

// An upper-cased option "G3...", "P7..."; nullopt when it names no slot
// (another letter, or no digit from 1 to 9 after it).
std::optional<SlotRef> ReadSlotOption(std::string_view option);

class VerbSlotHost {
  public:
    virtual ~VerbSlotHost() = default;
    // The slot's text as stored ("?" for no value).
    virtual std::string SlotText(SlotRef slot) const = 0;
    // Stores a verb's result; rebuildMenus as the caller asked.
    virtual void StoreSlot(SlotRef slot, std::string_view value, bool rebuildMenus) = 0;
};

}  // namespace vx
