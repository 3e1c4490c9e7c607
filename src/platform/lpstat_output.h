// What lpstat says, read from its English output (it runs with LC_ALL=C:
// its messages are translated otherwise). The output is outside input:
// any bytes give an answer, never a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// `lpstat -d`: the name in "system default destination: NAME"; nullopt for
// "no system default destination" or anything else.
std::optional<std::string> ParseLpstatDefault(std::string_view output);

enum class CupsQueueState {
    enabled,   // "printer NAME is idle." or "printer NAME now printing ..."
    disabled,  // "printer NAME disabled since ..."
    unknown,   // no line about NAME
};

// `lpstat -p NAME`: the state of that destination.
CupsQueueState ParseLpstatPrinter(std::string_view output, std::string_view name);

}  // namespace vx
