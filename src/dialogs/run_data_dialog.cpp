/*
 * The record goes into the dialog before execView and is read back after it, while the unique_ptr
 * still holds the dialog; any other closing command leaves the caller's record untouched.
 */
#include "dialogs/run_data_dialog.h"

#include <memory>

#include "toolkit/desktop.h"
#include "toolkit/program.h"

namespace vx {
namespace {

constexpr uint16_t kPickFileCommand = 800;

}  // namespace

uint16_t RunDataDialog(Dialog* dialog, DialogRecord* record) {
    Program* app = TheApplication();
    if (!app || !app->validView(dialog)) return cmCancel;
    std::unique_ptr<Dialog> owned(dialog);
    if (record) owned->setData(*record);
    const uint16_t result = app->boxOwner()->execView(owned.get());
    if (record && (result == cmOK || result == kPickFileCommand)) *record = owned->getData();
    return result;
}

}  // namespace vx
