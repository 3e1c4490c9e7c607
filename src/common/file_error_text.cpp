#include "common/file_error_text.h"

#include <cerrno>

#include "toolkit/host_texts.h"
#include "toolkit/string_format.h"

namespace vx {

std::string FileErrorReason(int error, uint64_t limitBytes) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return HostTextString(HostText::ReasonNotFound);
        case EACCES:
        case EPERM:
        case EROFS:
            return HostTextString(HostText::ReasonAccessDenied);
        case EISDIR:
            return HostTextString(HostText::ReasonDirectory);
        case EINVAL:
        case ENXIO:
            return HostTextString(HostText::ReasonNotRegularFile);
        case EFBIG:
            return FormatString(HostTextString(HostText::ReasonTooLarge),
                                {int32_t(limitBytes >> 10)});
        case ENOMEM:
            return HostTextString(HostText::ReasonOutOfMemory);
        case ENOSPC:
        case EDQUOT:
            return HostTextString(HostText::ReasonDiskFull);
        default:
            return FormatString(HostTextString(HostText::ReasonSystemError), {int32_t(error)});
    }
}

}  // namespace vx
