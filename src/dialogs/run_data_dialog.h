// Runs a dialog that exchanges one data record with its caller.
#pragma once

#include <cstdint>

#include "toolkit/dialog.h"

namespace vx {

// Takes the dialog over: loads `record` into it when given, runs it
// modally in the desktop, reads the record back when it ended with cmOK or
// cmPickFile (800), and destroys it. cmCancel when the dialog could not be
// made (nullptr, or valid(cmValid) refused it).
uint16_t RunDataDialog(Dialog* dialog, DialogRecord* record);

}  // namespace vx
