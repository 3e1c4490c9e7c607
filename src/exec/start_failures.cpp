/*
 * Builds the texts shown when a command cannot start, from the host text catalogue. Most put the
 * sentence naming the file on one line and the cause on the next; causes given as errno fall back
 * to the DOS error texts, so both kinds of code share their wording.
 */
#include "exec/start_failures.h"

#include <cerrno>

#include "catalogue/host_texts.h"
#include "catalogue/string_format.h"
#include "common/file_error_text.h"
#include "platform/child_process.h"

namespace vx {
namespace {

// A code without its own text is not lost: its number is put into the general one.
std::string DosReason(int dosCode) {
    switch (dosCode) {
        case 2:
            return HostTextString(HostText::ReasonFileNotFound);
        case 3:
            return HostTextString(HostText::ReasonPathNotFound);
        case 5:
            return HostTextString(HostText::ReasonAccessDenied);
        case 8:
            return HostTextString(HostText::ReasonNoMemory);
        case 11:
            return HostTextString(HostText::ReasonNotAProgram);
        default:
            return FormatString(HostTextString(HostText::ReasonOtherError), {dosCode});
    }
}

// These cases are picked out before the conversion to a DOS code because they have texts of their
// own. ENXIO is what a non-blocking open of a FIFO for writing gives when nobody reads it.
std::string ErrnoReason(int error) {
    switch (error) {
        case 0:
            return HostTextString(HostText::ReasonNamesTaken);
        case ENOSPC:
        case EDQUOT:
            return HostTextString(HostText::ReasonDiskFull);
        case ENXIO:
            return HostTextString(HostText::ReasonNoReader);
        default:
            return DosReason(DosErrorForErrno(error));
    }
}

std::string WhatAndWhy(HostText what, std::string_view name, const std::string& why) {
    return FormatString(HostTextString(what), {name}) + "\r\n" + why;
}

}  // namespace

std::string OutputFileFailure(std::string_view shownName, int error) {
    return WhatAndWhy(HostText::OutputFileCannotOpen, shownName, ErrnoReason(error));
}

// The full stop is added here because FileWriteReason supplies only the reason.
std::string OutputFileRefused(std::string_view shownName, OpenRefusal refusal) {
    return WhatAndWhy(HostText::OutputFileCannotOpen, shownName, FileWriteReason(refusal, 0) + ".");
}

std::string DriveNotMappedFailure(std::string_view shownPath) {
    return FormatString(HostTextString(HostText::DriveNotMapped), {shownPath});
}

// Expects a DOS code as SwapExec returns it. kNoSwapSpace is not one and would end up in the
// general text with its number.
std::string InterpreterFailure(std::string_view shownName, int dosCode) {
    return WhatAndWhy(HostText::InterpreterCannotStart, shownName, DosReason(dosCode));
}

}  // namespace vx
