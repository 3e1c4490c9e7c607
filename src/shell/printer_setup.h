// The printer setup dialog (command 112): the port, the editor's
// auto-indent, the desktop's tiling direction and the printer
// initialisation string, which may also be typed as the name of a printer
// definition file. Confirmed settings apply at once and reach the .CFG at
// the end of the run.
#pragma once

#include "common/shell_config.h"
#include "toolkit/dialog.h"

namespace vx {

class ShellApp;

inline constexpr uint16_t kPrinterSetupHelpContext = 1026;

// The dialog, 40 x 15 and centred; its record is {port index (int),
// auto-indent bit, tiling bit, initialisation string}.
Dialog* MakePrinterSetupDialog();
DialogRecord PrinterSetupRecord(const ShellConfig& config);
// Stores a confirmed record, a definition file's string in place of its
// name, and the device name that follows the port.
void StorePrinterSetup(const DialogRecord& record, ShellConfig& config);

// Runs the dialog on the application's settings.
void PrinterSetup(ShellApp& app);

}  // namespace vx
