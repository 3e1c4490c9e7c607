// Any bytes as /etc/velkorix/login.conf: every line is a known setting or
// a named problem, and nothing is allowed that no line asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/login_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vx::LoginSettings settings = vx::ParseLoginSettings(text);
    if (settings.allowCommands && text.find('=') == std::string_view::npos) std::abort();
    if (settings.restricted && text.find('=') == std::string_view::npos) std::abort();
    for (const auto& problem : settings.problems)
        if (problem.rfind("line ", 0) != 0) std::abort();
    return 0;
}
