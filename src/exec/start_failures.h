// What a box says when a command could not start: what failed, then why.
// Message 145 stays for the swap file and the free space; these are for the
// other causes.
#pragma once

#include <string>
#include <string_view>

#include "platform/careful_open.h"

namespace vx {

// The routed output file `shownName` cannot be opened (errno `error`, or 0
// when every free name is taken).
std::string OutputFileFailure(std::string_view shownName, int error);
// The routed output file `shownName` was refused: another user may have planted it.
std::string OutputFileRefused(std::string_view shownName, OpenRefusal refusal);
// `shownPath` names a drive that is not mapped.
std::string DriveNotMappedFailure(std::string_view shownPath);
// The interpreter `shownName` did not start (DOS error code `dosCode`).
std::string InterpreterFailure(std::string_view shownName, int dosCode);

}  // namespace vx
