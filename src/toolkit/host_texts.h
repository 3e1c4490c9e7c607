// The French texts that the POSIX build adds (failures the original never
// met), compiled into the program. Each key is one enumerator; the text
// comes back in CP437, ready for the string formatter.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

enum class HostText : uint16_t {
    // Starting a command
    OutputFileCannotOpen = 1000,
    DriveNotMapped = 1001,
    InterpreterCannotStart = 1002,
    ReasonFileNotFound = 1010,
    ReasonPathNotFound = 1011,
    ReasonAccessDenied = 1012,
    ReasonNoMemory = 1013,
    ReasonNotAProgram = 1014,
    ReasonDiskFull = 1015,
    ReasonNoReader = 1016,
    ReasonNamesTaken = 1017,
    ReasonOtherError = 1018,
};

std::string HostTextString(HostText id);

}  // namespace vx
