// Writing a whole buffer to a descriptor, retrying after interruptions and
// short writes; gives up quietly on an error. Async-signal-safe, so signal
// handlers restoring the terminal use it too.
#pragma once

#include <cstddef>

namespace vx {

void WriteAllToDescriptor(int fd, const char* data, std::size_t size);

}  // namespace vx
