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
#include "exec/run_values.h"
#include "platform/host_charset.h"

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
    const vx::BatchLine line = vx::ExpandBatchLine(bytes);
    // Each reference stays as long as its macro; only a stray % doubles.
    if (line.text.size() > 2 * bytes.size()) std::abort();
    // velkorix-cmd reads exactly the references the shell meant, in the
    // host's charset: every % of the line starts %%, %n or one of them.
    const std::string host = vx::Cp437ToHost(line.text);
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (host[i] != '%') continue;
        if (i + 1 == host.size()) std::abort();
        const char next = host[i + 1];
        if (next == '%' || (next >= '0' && next <= '9')) {
            ++i;
            continue;
        }
        const std::optional<vx::ValueReference> reference = vx::ValueReferenceAt(host, i);
        if (!reference || line.references.count(reference->name) == 0) std::abort();
        i += reference->length - 1;
    }
    return 0;
}
