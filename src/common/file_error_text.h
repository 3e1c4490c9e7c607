// Why a file could not be read or written, in the French of the host texts,
// for messages that name a file and the reason.
#pragma once

#include <cstdint>
#include <string>

#include "platform/careful_open.h"

namespace vx {

// The reason for `error` (an errno value of the file readers: EINVAL for
// what is not a regular file, EFBIG above `limitBytes`).
std::string FileErrorReason(int error, uint64_t limitBytes = 0);

// Why a file was not written: the refusal when there is one, else the errno's reason.
std::string FileWriteReason(OpenRefusal refusal, int error);

}  // namespace vx
