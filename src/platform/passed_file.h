// A file handed to this program as an open descriptor by the program that
// wrote it (velkorix-cmd's batch file). Nothing is looked up by name, so no
// one can put another file in its place; what the descriptor shows is still
// checked, since the descriptor number is outside input too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx {

struct PassedFileRead {
    std::optional<std::string> text;  // the whole file, read from offset 0
    std::string error;                // when there is none: why, in English
};

// Reads the file open at `fd` and closes `fd`: only a regular file of this
// user, mode 0600, with one link, of at most `maxBytes`. The offset the
// descriptor shares with its writer is not moved (pread).
PassedFileRead ReadPassedFile(int fd, uint64_t maxBytes);

}  // namespace vx
