// The time that timeouts, double clicks and auto-repeat are measured in:
// milliseconds that never go back, from an unspecified start.
#pragma once

#include <cstdint>

namespace vx {

uint64_t MonotonicMilliseconds();

}  // namespace vx
