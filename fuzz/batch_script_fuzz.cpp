// Batch files are outside input: any bytes must translate, with hostile
// values, into a script or an error without a crash or a hang, the script no
// longer than a fixed multiple of the text and the values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exec/batch_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view batch(reinterpret_cast<const char*>(data), size);
    vx::BatchScriptOptions options;
    options.interpreterPath = "/usr/lib/velkorix/velkorix-cmd";
    options.values.parameters = {"a b", "12", "$(x)\n'\"`", "EOF"};
    options.values.values = {
        {"G1", "x; y"}, {"G2", "7"}, {"P1", "line\nbreak"}, {"PASSWORD", "%1"}};
    options.batchName = "~MENU";
    options.scriptDescriptor = 5;
    const vx::BatchScript script = vx::TranslateBatchToShell(batch, options);
    if (script.error.empty() == false && !script.script.empty()) std::abort();
    // The longest form, ${__velkorix_PASSWORD:+"${__velkorix_PASSWORD}"} for
    // nine bytes, grows by a backslash per quote in each level of backquotes;
    // CLS and PAUSE cost the quoted path once per line; the first line holds
    // the values once.
    const size_t lines = 1 + size_t(std::count(batch.begin(), batch.end(), '\n'));
    const size_t limit = 32 * size + lines * (options.interpreterPath.size() + 12) + 1024;
    if (script.script.size() > limit) std::abort();
    return 0;
}
