// The lines of a command block come from a menu file: any bytes, with any
// answers from the dialogs, must go through the verb dispatcher without a
// crash or a hang, and leave a run state that holds together.
//
// Input: one byte of settings (bit 0 the item was chosen with Ctrl+Return,
// bit 1 the password is right), then the block's lines separated by LF;
// each interactive verb is answered from the line after its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/global_tables.h"
#include "exec/command_verbs.h"

namespace {

class RecordingHost final : public vx::CommandLineHost {
  public:
    RecordingHost(const std::vector<std::string>& lines, bool passwordOk)
        : lines_(lines), passwordOk_(passwordOk) {}

    std::optional<vx::VerbResult> RunInteractiveVerb(vx::InteractiveVerb verb, std::string_view,
                                                     const vx::ArgumentList&) override {
        ++interactive;
        const std::string answer = next_ < lines_.size() ? lines_[next_] : std::string();
        switch (answer.empty() ? 0 : uint8_t(answer[0]) % 4) {
            case 0:
                return std::nullopt;
            case 1:
                return vx::VerbResult::Cancel();
            case 2:
                return vx::VerbResult::Name(answer);
            default:
                return verb == vx::InteractiveVerb::FileDialog
                           ? vx::VerbResult::Broken(answer, answer, answer)
                           : vx::VerbResult::Typed(answer);
        }
    }
    bool CheckPassword() override { return passwordOk_; }
    uint16_t LastHelpContext() const override { return 77; }

    void Advance() { ++next_; }
    int interactive = 0;

  private:
    const std::vector<std::string>& lines_;
    bool passwordOk_;
    std::size_t next_ = 1;
};

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t settings = data[0];
    const std::vector<std::string> lines =
        SplitLines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    // Hostile slot values: they must stay data whatever the lines do.
    vx::GlobalStringTable globals;
    globals[1] = "x; touch PWNED";
    globals[2] = "%1 %% $(id) `id` \"'";
    vx::ParamTable params;
    params[1].value = "VIEW /etc/passwd";
    vx::MacroSources sources;
    sources.globals = &globals;
    sources.params = &params;
    sources.plainPassword = [] { return std::string("SECRET"); };

    vx::RunState state;
    state.promptRequested = (settings & 1) != 0;
    RecordingHost host(lines, (settings & 2) != 0);
    for (const std::string& line : lines) {
        vx::ProcessCommandLine(line, state, host, sources);
        host.Advance();
    }
    if (state.batchLines.size() > lines.size()) std::abort();
    if (host.interactive > int(lines.size())) std::abort();
    if (state.arguments.Cancelled() && state.arguments.Text() != vx::kCancelWord) std::abort();
    if (state.arguments.Words().size() != state.arguments.HostWords().size()) std::abort();
    if (!state.viewOption.empty() && state.viewOption.front() != ' ') std::abort();
    return 0;
}
