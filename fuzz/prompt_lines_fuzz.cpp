// DIALOG, PARAMETER, FILEDIALOG and FILEPARAM lines come from menu files
// after expansion: any bytes must read into a prompt or a file request, or
// into nothing, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cmddialogs/pick_file.h"
#include "cmddialogs/prompt_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (const std::optional<vx::PromptLine> prompt = vx::ReadPromptLine(line)) {
        if (prompt->prompt.size() > 2 * size) std::abort();  // "/N" grows by none
        if (prompt->slot && (prompt->slot->digit < 1 || prompt->slot->digit > 9)) std::abort();
    }
    if (const std::optional<vx::PickFileLine> pick = vx::ReadPickFileLine(line)) {
        if (pick->mask.empty()) std::abort();
        if (pick->breakApart && pick->slot) std::abort();
    }
    return 0;
}
