// The file name of a VIEW or ROUTE target or a .CMD line is outside input:
// any bytes give a name that is a prefix of the text, and a line number only
// with the digits that end it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/editor_file_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte decides which names "exist".
    const uint8_t existing = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto exists = [existing](std::string_view name) {
        return (name.size() & 7) == (existing & 7);
    };
    const vx::EditorFileSpec spec = vx::ParseEditorFileSpec(text, exists);
    if (text.substr(0, spec.name.size()) != spec.name) std::abort();
    if (spec.line < 0) std::abort();
    if (spec.line > 0 && (spec.name.empty() || spec.name.back() == ' ')) std::abort();
    return 0;
}
