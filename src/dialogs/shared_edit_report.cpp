/*
 * Turns the outcome of a shared configuration edit into at most one box, and passes silently over
 * an outcome that is neither CannotWrite nor CannotRead.
 */
#include "dialogs/shared_edit_report.h"

#include <string>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/file_error_text.h"
#include "dialogs/message_box.h"

namespace vx {

void ReportSharedEdit(const SharedEdit& edit) {
    // This case comes first because a refusal has a reason to show; a CannotWrite with
    // OpenRefusal::None falls to the plain warning, which is given only the file name.
    if (edit == SharedEditResult::CannotWrite && edit.refusal != OpenRefusal::None)
        ShowAlert(HostTextString(HostText::SharedConfigRefused),
                  {std::string(kSharedConfigFileName), FileWriteReason(edit.refusal, edit.error)},
                  afError | afOK);
    else if (edit == SharedEditResult::CannotWrite)
        ShowAlert(CatalogueText(Msg::DirectoryNotWritable), {std::string(kSharedConfigFileName)},
                  afWarning | afOK);
    if (edit == SharedEditResult::CannotRead)
        ShowAlert(HostTextString(HostText::SharedConfigUnreadable),
                  {std::string(kSharedConfigFileName), FileErrorReason(edit.error)},
                  afError | afOK);
}

}  // namespace vx
