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
    // Menu, start-up and configuration files (1100-1119).
    MenuFileUnreadable = 1100,      // %s file, %s reason; then the choice dialog
    MenuFileNotReloaded = 1101,     // %s file, %s reason
    MenuFileHoldsNoMenu = 1102,     // %s file
    MenuFileOutOfMemory = 1103,     // %s file
    BlockLineRefused = 1104,        // %d line, %s file, %s character (U+20AC)
    StartupLineRefused = 1105,      // %d line, %s file, %s character
    StartupFileUnreadable = 1106,   // %s file, %s reason
    ConfigFileUnreadable = 1107,    // %s file, %s reason
    SharedConfigUnreadable = 1108,  // %s file, %s reason
    // Why a file cannot be read or written (1120-1139).
    ReasonNotFound = 1120,
    ReasonAccessDenied = 1121,
    ReasonDirectory = 1122,
    ReasonNotRegularFile = 1123,
    ReasonTooLarge = 1124,  // %d limit in KiB
    ReasonOutOfMemory = 1125,
    ReasonDiskFull = 1126,
    ReasonSystemError = 1127,  // %d errno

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
