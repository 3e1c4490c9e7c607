// The French texts that the POSIX build adds (data/catalogue/host_texts.txt,
// compiled into the program), taken by name. They are CP437, like the
// catalogue's, and go through the string formatter the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Each name stands for the key of its text in host_texts.txt.
enum class HostText : uint16_t {
    // Starting a command (1000-1099)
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

    // A batch line refused because a value would decide what the shell runs
    // (the line, then the reference concerned).
    RefusedNotAnInteger = 1300,
    RefusedLineBreakInBody = 1301,
    RefusedEndsBody = 1302,
    RefusedDelimiterValue = 1303,
    RefusedBackquotesTooDeep = 1304,
};

// The text of `id`; "" for a key the table does not hold.
std::string HostTextString(HostText id);

// The table's source, as the build embedded it (tests check that it reads
// without a fault).
std::string_view HostTextsSource();

}  // namespace vx
