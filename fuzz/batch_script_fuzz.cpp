// Batch files are outside input: any bytes must translate, with hostile
// values, into a script or an error without a crash or a hang, the script no
// longer than a fixed multiple of the text and the values. The script then
// runs under the real /bin/sh with nothing on PATH but a sentinel: no value
// may run it, and a probe line added at the end, when sh runs it, must give
// the sentinel each value as one literal word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exec/batch_script.h"
#include "harness/sentinel_shell.h"

namespace {

// The probe's words and what the sentinel must receive for them.
const std::string kProbe =
    std::string("\r\n") + vx::testing::kSentinelProgram + " PROBE %G6 \"%G7\" '%G6' x%G7\r\n";
const std::string kProbeCall = "call [PROBE] [vxq split] [vxq*glob] [vxq split] [xvxq*glob]";

vx::BatchScriptOptions Options() {
    vx::BatchScriptOptions options;
    options.interpreterPath = "/usr/lib/velkorix/velkorix-cmd";
    // No value's first word is the sentinel's name, so that the author's own
    // unquoted `$(echo %G1)` runs nothing either.
    options.values.parameters = {"a b", "12", "$(vx-sentinel RAN)\n'\"`", "EOF"};
    options.values.values = {
        {"G1", "x; vx-sentinel RAN; 'y\""},
        {"G2", "7"},
        {"G3", "$(vx-sentinel RAN)"},
        {"G4", "`vx-sentinel RAN`"},
        {"G5", "x\nvx-sentinel RAN\n"},
        {"G6", "vxq split"},
        {"G7", "vxq*glob"},  // the work directory holds vxqAglob
        {"P1", "line\n$(vx-sentinel RAN)"},
        {"P2", "'; vx-sentinel RAN; '"},
        {"P3", "\"; vx-sentinel RAN; \""},
        {"P4", "x | vx-sentinel RAN &"},
        {"PASSWORD", "%1"},
    };
    options.batchName = "~MENU";
    options.scriptDescriptor = 5;
    return options;
}

// Text with which the author makes values code or takes them apart (eval,
// trap, alias, command -p sh, read, set, IFS ...), names the sentinel or the
// reserved variables, or reaches outside the work directory: such a batch
// is only translated. So is one holding NUL, which velkorix-cmd refuses
// (and sh would drop).
bool RunsUnderTheOracle(std::string_view batch) {
    if (batch.find('\0') != std::string_view::npos) return false;
    for (const std::string_view word :
         {"sentinel", "velkorix", "eval", "trap", "alias", "fc", "read", "set", "for", "getopts",
          "IFS", "command", "/", "cd", "kill"}) {
        if (batch.find(word) != std::string_view::npos) return false;
    }
    return true;
}

void CheckUnderSentinel(const std::string& script) {
    static const vx::testing::SentinelShell shell;
    if (!shell.ok()) {
        static bool told = false;
        if (!told) std::fprintf(stderr, "batch_script_fuzz: no scratch directory, sh is not run\n");
        told = true;
        return;
    }
    shell.ResetWork({"vxqAglob"});
    const vx::testing::SentinelResult result = shell.RunScript(script, "~MENU");
    const std::string call = kProbeCall + "\n";
    for (size_t at = 0; at < result.calls.size(); at += call.size()) {
        if (result.calls.compare(at, call.size(), call) != 0) {
            std::fprintf(stderr, "A value ran or was taken apart.\nCalls:\n%s\nScript:\n%s\n",
                         result.calls.c_str(), script.c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view batch(reinterpret_cast<const char*>(data), size);
    static const vx::BatchScriptOptions options = Options();
    const vx::BatchScript script = vx::TranslateBatchToShell(batch, options);
    if (script.error.empty() == false && !script.script.empty()) std::abort();
    // The longest form, ${__velkorix_PASSWORD:+"${__velkorix_PASSWORD}"} for
    // nine bytes, grows by a backslash per quote in each level of backquotes;
    // CLS and PAUSE cost the quoted path once per line; the first line holds
    // the values once.
    const size_t lines = 1 + size_t(std::count(batch.begin(), batch.end(), '\n'));
    const size_t limit = 32 * size + lines * (options.interpreterPath.size() + 12) + 1024;
    if (script.script.size() > limit) std::abort();
    if (!RunsUnderTheOracle(batch)) return 0;
    const vx::BatchScript probed = vx::TranslateBatchToShell(std::string(batch) + kProbe, options);
    if (probed.error.empty()) CheckUnderSentinel(probed.script);
    return 0;
}
