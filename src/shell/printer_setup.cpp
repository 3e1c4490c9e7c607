/*
 * Carries the printer settings from the configuration into a dialog and back. PrinterSetup builds
 * a record from the live config, runs the dialog on it, and after OK stores the record and passes
 * tiling to the desktop and auto-indent to an answering editor. The record is positional: its four
 * values follow the order in which the data controls are inserted, so the dialog,
 * PrinterSetupRecord and StorePrinterSetup must change together.
 */
#include "shell/printer_setup.h"

#include <variant>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/printer_init.h"
#include "dialogs/run_data_dialog.h"
#include "editor/editor_commands.h"
#include "editor/text_editor.h"
#include "shell/shell_app.h"
#include "toolkit/button.h"
#include "toolkit/check_boxes.h"
#include "toolkit/desktop.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/radio_buttons.h"

namespace vx {
namespace {

constexpr int kInitMax = 255;

// Yields the fallback when the record is too short or the slot holds another type. The type must
// match exactly: asking for int where uint16_t is held also gives the fallback.
template <typename T>
T FieldOr(const DialogRecord& record, std::size_t index, T fallback) {
    if (index >= record.size()) return fallback;
    const T* value = std::get_if<T>(&record[index]);
    return value ? *value : fallback;
}

}  // namespace

Dialog* MakePrinterSetupDialog() {
    auto* dialog = new Dialog(Rect(0, 0, 40, 15), CatalogueText(Msg::PrinterSetupTitle));
    dialog->options |= ofCentered;
    dialog->helpCtx = kPrinterSetupHelpContext;
    auto* ports = new RadioButtons(
        Rect(23, 5, 35, 8),
        {CatalogueText(Msg::PortLpt1), CatalogueText(Msg::PortLpt2), CatalogueText(Msg::PortLpt3)});
    dialog->insert(ports);
    dialog->insert(new Label(Rect(1, 5, 22, 6), CatalogueText(Msg::PrinterOutput), ports));
    auto* indent = new CheckBoxes(Rect(10, 9, 37, 10), {CatalogueText(Msg::AutoIndent)});
    dialog->insert(indent);
    dialog->insert(new Label(Rect(1, 9, 10, 10), CatalogueText(Msg::Options), indent));
    dialog->insert(new CheckBoxes(Rect(10, 10, 37, 11), {CatalogueText(Msg::VerticalTiling)}));
    dialog->insert(new Button(Rect(5, 12, 15, 14), CatalogueText(Msg::Ok), cmOK, bfDefault));
    dialog->insert(new Button(Rect(25, 12, 35, 14), CatalogueText(Msg::Cancel), cmCancel));
    // Inserted after the other data controls although it sits at the top, because its text is the
    // record's fourth field.
    auto* init = new InputLine(Rect(2, 3, 38, 4), kInitMax);
    dialog->insert(init);
    dialog->insert(new Label(Rect(2, 2, 38, 3), CatalogueText(Msg::PrinterInit), init));
    return dialog;
}

DialogRecord PrinterSetupRecord(const ShellConfig& config) {
    // A port outside 0 to 2 selects the first button: a stored 3 becomes 0.
    const int port = config.printerPort >= 0 && config.printerPort <= 2 ? config.printerPort : 0;
    return {port, uint16_t(config.autoIndent != 0 ? 1 : 0), uint16_t(config.tiling > 0 ? 1 : 0),
            config.printerInit};
}

void StorePrinterSetup(const DialogRecord& record, ShellConfig& config) {
    const int port = FieldOr<int>(record, 0, config.printerPort);
    config.printerPort = int16_t(port >= 0 && port <= 2 ? port : 0);
    config.autoIndent = int16_t(FieldOr<uint16_t>(record, 1, 0) & 1);
    config.tiling = int16_t(FieldOr<uint16_t>(record, 2, 0) & 1);
    config.printerInit = FieldOr<std::string>(record, 3, config.printerInit);
    // The typed text stays as it is when no definition comes back.
    if (std::optional<std::string> stored = ReadPrinterDefinition(config.printerInit))
        config.printerInit = std::move(*stored);
    // Built from the port already brought into range, so port 0 gives LPT1.
    config.printerDevice = "LPT" + std::to_string(config.printerPort + 1);
}

void PrinterSetup(ShellApp& app) {
    ShellConfig& config = app.settings().config;
    DialogRecord record = PrinterSetupRecord(config);
    // Any answer but OK leaves the configuration untouched.
    if (RunDataDialog(MakePrinterSetupDialog(), &record) != cmOK) return;
    StorePrinterSetup(record, config);
    if (app.desktop()) app.desktop()->tileColumnsFirst = config.tiling > 0;
    // The first editor to answer takes the setting; later ones read it
    // when they open.
    if (View* answered = message(&app, evBroadcast, cmEdToggleIndent)) {
        // The answer arrives as a plain View, so its type is checked before the setting is
        // written.
        if (auto* editor = dynamic_cast<TextEditor*>(answered))
            editor->autoIndent = config.autoIndent != 0;
    }
}

}  // namespace vx
