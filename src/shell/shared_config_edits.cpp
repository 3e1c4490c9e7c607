#include "shell/shared_config_edits.h"

#include <string>

#include "common/file_error_text.h"
#include "dialogs/dir_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "toolkit/host_texts.h"
#include "toolkit/message_catalogue.h"
#include "toolkit/program.h"

namespace vx {
namespace {

constexpr uint16_t kFieldCharHelpContext = 1029;
constexpr uint16_t kDataDirHelpContext = 1030;

// The application's help context for the length of a dialog.
class ScopedHelpContext {
  public:
    explicit ScopedHelpContext(uint16_t context) : app_(TheApplication()) {
        if (app_) app_->helpCtx = context;
    }
    ~ScopedHelpContext() {
        if (app_) app_->helpCtx = hcNoContext;
    }
    ScopedHelpContext(const ScopedHelpContext&) = delete;
    ScopedHelpContext& operator=(const ScopedHelpContext&) = delete;

  private:
    Program* app_;
};

}  // namespace

void EditFieldChar(const HostPath& path) {
    const ScopedHelpContext help(kFieldCharHelpContext);
    const SharedEdit edit = EditSharedConfig(path, [](SharedConfig& record) {
        std::string answer;
        if (record.FieldChar() != 0) answer.assign(1, static_cast<char>(record.FieldChar()));
        if (AskLine(CatalogueText(173), CatalogueText(174) + " ", answer, 1, false) == cmCancel)
            return false;
        ApplyFieldChar(record, answer);
        return true;
    });
    if (edit == SharedEditResult::CannotWrite)
        ShowAlert(CatalogueText(175), {std::string(kSharedConfigFileName)}, afWarning | afOK);
    if (edit == SharedEditResult::CannotRead)
        ShowAlert(HostTextString(HostText::SharedConfigUnreadable),
                  {std::string(kSharedConfigFileName), FileErrorReason(edit.error)},
                  afError | afOK);
}

void EditDataDirectory(const HostPath& path) {
    const ScopedHelpContext help(kDataDirHelpContext);
    DirPickOptions options;
    options.mode = DirPickMode::DataDirectory;
    options.configFile = path;
    RunDataDialog(new DirPickDialog(options), nullptr);
}

}  // namespace vx
