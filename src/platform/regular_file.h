// Opening a file that outside input names, for reading: never waits (a FIFO
// without a writer cannot hang the caller) and refuses what is not a
// regular file, so every reader gets the same answer for the same path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/unique_fd.h"

namespace vx {

struct RegularFileOpening {
    UniqueFd fd;        // valid when `error` is 0; close-on-exec, read-only
    uint64_t size = 0;  // its size when it was opened
    int error = 0;      // errno of the open; EISDIR, or EINVAL for any other non-regular file
};

RegularFileOpening OpenRegularFileForReading(const std::string& path);

}  // namespace vx
