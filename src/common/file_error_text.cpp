#include "common/file_error_text.h"

#include <cerrno>

#include "catalogue/host_texts.h"
#include "catalogue/string_format.h"

namespace vx {

std::string FileErrorReason(int error, uint64_t limitBytes) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return HostTextString(HostText::FileReasonNotFound);
        case EACCES:
        case EPERM:
        case EROFS:
            return HostTextString(HostText::FileReasonAccessDenied);
        case EISDIR:
            return HostTextString(HostText::FileReasonDirectory);
        case EINVAL:
        case ENXIO:
            return HostTextString(HostText::FileReasonNotRegularFile);
        case EFBIG:
            // The limit is shown in units of 1024 bytes, rounded down: 65536 gives 64.
            return FormatString(HostTextString(HostText::FileReasonTooLarge),
                                {int32_t(limitBytes >> 10)});
        case ENOMEM:
            return HostTextString(HostText::FileReasonOutOfMemory);
        case ENOSPC:
        case EDQUOT:
            return HostTextString(HostText::FileReasonDiskFull);
        default:
            return FormatString(HostTextString(HostText::FileReasonSystemError), {int32_t(error)});
    }
}

std::string FileWriteReason(OpenRefusal refusal, int error) {
    switch (refusal) {
        case OpenRefusal::None:
            return FileErrorReason(error);
        case OpenRefusal::ForeignLink:
            return HostTextString(HostText::FileReasonForeignLink);
        case OpenRefusal::DanglingLink:
            return HostTextString(HostText::FileReasonDanglingLink);
        case OpenRefusal::NotRegularFile:
            return HostTextString(HostText::FileReasonNotRegularFile);
        case OpenRefusal::ForeignCaseVariant:
            return HostTextString(HostText::FileReasonForeignCaseVariant);
        case OpenRefusal::ForeignFile:
            return HostTextString(HostText::FileReasonForeignFile);
    }
    return FileErrorReason(error);
}

}  // namespace vx
