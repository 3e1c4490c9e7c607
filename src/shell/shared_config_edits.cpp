/*
 * Runs the dialogs that each change one setting of the shared configuration file. The first two
 * hand EditSharedConfig a callback that shows the dialog and alters the record, returning false on
 * cancel, then pass the outcome to ReportSharedEdit. The data directory's dialog gets the file's
 * path instead.
 */
#include "shell/shared_config_edits.h"

#include <memory>
#include <string>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/file_error_text.h"
#include "dialogs/dir_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "dialogs/shared_edit_report.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "toolkit/scoped_help_context.h"
#include "tools/field_colour_dialog.h"

namespace vx {
namespace {

constexpr uint16_t kFieldCharHelpContext = 1029;
constexpr uint16_t kDataDirHelpContext = 1030;

FieldColourForm FormOfScreen(const Program& app) {
    return app.screenKind() == ScreenKind::Color ? FieldColourForm::Colour
                                                 : FieldColourForm::Monochrome;
}

}  // namespace

void EditFieldChar(const HostPath& path) {
    // Lives until the function returns, so the report runs under this help context too.
    const ScopedHelpContext help(kFieldCharHelpContext);
    const SharedEdit edit = EditSharedConfig(path, [](SharedConfig& record) {
        std::string answer;
        // A zero character means none is set, and the prompt then starts empty.
        if (record.FieldChar() != 0) answer.assign(1, static_cast<char>(record.FieldChar()));
        if (AskLine(CatalogueText(Msg::FieldCharTitle), CatalogueText(Msg::FieldCharPrompt) + " ",
                    answer, 1, false) == cmCancel)
            return false;
        ApplyFieldChar(record, answer);
        return true;
    });
    ReportSharedEdit(edit);
}

void EditFieldColours(const HostPath& path) {
    Program* app = TheApplication();
    // The dialog runs on the desktop, so without one nothing is opened or edited.
    if (!app || !app->desktop()) return;
    const ScopedHelpContext help(kFieldColourHelpContext);
    const SharedEdit edit = EditSharedConfig(path, [app](SharedConfig& record) {
        View* made =
            app->validView(new FieldColourDialog(FormOfScreen(*app), FieldColourElements()));
        if (!made) return false;
        // Owns the dialog from here, so cancel and OK both free it; execView gets only the bare
        // pointer, and the palette is still readable afterwards.
        const std::unique_ptr<FieldColourDialog> dialog(static_cast<FieldColourDialog*>(made));
        dialog->setPalette(FieldColourPalette(record));
        if (app->desktop()->execView(dialog.get()) == cmCancel) return false;
        ApplyFieldColourPalette(record, dialog->palette());
        return true;
    });
    ReportSharedEdit(edit);
}

void EditDataDirectory(const HostPath& path) {
    const ScopedHelpContext help(kDataDirHelpContext);
    DirPickOptions options;
    options.mode = DirPickMode::DataDirectory;
    options.configFile = path;
    // No record is passed, and the result is not needed: the dialog knows the file from its
    // options.
    RunDataDialog(new DirPickDialog(options), nullptr);
}

}  // namespace vx
