// Command lines, file names and screen pictures are outside input, and so
// are the values they refer to: the first bytes choose the values (split at
// NUL), the rest is the text. Both expansions must end without a crash or a
// hang; overlay mode never gives more than 255 characters, and the batch
// line's text holds no value text, only references.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/global_tables.h"
#include "exec/batch_expansion.h"
#include "exec/macro_expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto next = [&bytes] {
        const size_t end = bytes.find('\0');
        const std::string_view piece = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        return std::string(piece);
    };
    vx::GlobalStringTable globals;
    vx::ParamTable params;
    globals[1] = next();
    params[2].value = next();
    const std::string environment = next();
    const std::string password = next();
    vx::MacroSources sources;
    sources.globals = &globals;
    sources.params = &params;
    sources.plainPassword = [&] { return password; };
    sources.environment = [&](std::string_view) { return std::optional<std::string>(environment); };

    for (const bool overlay : {false, true}) {
        // Overlay rows come from a picture line, which callers cut to 255.
        const std::string_view input = overlay ? bytes.substr(0, 255) : bytes;
        for (const bool allowPassword : {false, true}) {
            std::string text(input);
            std::vector<bool> inserted;
            vx::ExpandMacros(text, overlay, allowPassword, sources, &inserted);
            if (overlay && text.size() > 255) std::abort();
            // One mark per byte, and the result the same as without marks.
            if (inserted.size() != text.size()) std::abort();
            std::string plain(input);
            vx::ExpandMacros(plain, overlay, allowPassword, sources);
            if (plain != text) std::abort();
            (void)vx::SubstituteResult(text, password, inserted);
        }
    }
    const vx::BatchLine line = vx::ExpandBatchLine(bytes, sources);
    // Each reference stays as long as its macro; the environment doubles at
    // most every byte of its value per %NAME%.
    if (line.text.size() > bytes.size() * (2 * environment.size() + 1) + 1) std::abort();
    return 0;
}
