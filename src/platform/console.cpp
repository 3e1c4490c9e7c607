/*
 * Holds one unowned console pointer, null until set; nothing here deletes it.
 */
#include "platform/console.h"

namespace vx {
namespace {
Console* activeConsole = nullptr;
}

Console* ActiveConsole() {
    return activeConsole;
}
void SetActiveConsole(Console* console) {
    activeConsole = console;
}

}  // namespace vx
