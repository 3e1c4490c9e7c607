// Batch files are outside input: any bytes must translate without a crash or
// a hang, into a script no longer than a fixed multiple of the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exec/batch_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view batch(reinterpret_cast<const char*>(data), size);
    const vx::BatchScriptOptions options{"/usr/lib/velkorix/velkorix-cmd"};
    const std::string script = vx::TranslateBatchToShell(batch, options);
    // The longest form is ${n+\"${n}\"} (13 bytes) for two input bytes; CLS and PAUSE
    // cost the quoted path once per line.
    const size_t lines = 1 + size_t(std::count(batch.begin(), batch.end(), '\n'));
    if (script.size() > 7 * size + lines * (options.interpreterPath.size() + 12)) std::abort();
    return 0;
}
