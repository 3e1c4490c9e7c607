// velkorix-cmd's argument vector and its VELKORIX_RUN_VALUES are outside
// input: the bytes before the first NUL are the variable, the rest the
// arguments (split at NUL). Parsing ends without a crash or a hang, and what
// decodes encodes back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exec/interpreter_args.h"
#include "exec/run_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t end = bytes.find('\0');
    const std::string_view variable = bytes.substr(0, end);
    std::vector<std::string> args;
    if (end != std::string_view::npos) {
        size_t start = end + 1;
        while (start <= bytes.size()) {
            const size_t stop = std::min(bytes.find('\0', start), bytes.size());
            args.emplace_back(bytes.substr(start, stop - start));
            start = stop + 1;
        }
    }
    const vx::InterpreterArgs parsed = vx::ParseInterpreterArgs(
        args, [](std::string_view word) { return word == "/usr/bin/velkorix-cmd"; });
    if (!parsed.call && parsed.error.empty()) std::abort();

    const vx::DecodedRunValues decoded = vx::DecodeRunValues(variable);
    if (!decoded.values && decoded.error.empty()) std::abort();
    if (decoded.values) {
        const vx::DecodedRunValues again =
            vx::DecodeRunValues(vx::EncodeRunValues(*decoded.values));
        if (!again.values || !(*again.values == *decoded.values)) std::abort();
    }
    return 0;
}
