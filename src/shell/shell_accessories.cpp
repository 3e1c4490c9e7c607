/*
 * Starts the tool window that belongs to a command, passing on the caller's clipboard where the
 * tool copies text; other commands are ignored.
 */
#include "shell/shell_accessories.h"

#include "common/shell_commands.h"
#include "editor/text_editor.h"
#include "platform/host_system.h"
#include "shell/shell_app.h"
#include "tools/ascii_table.h"
#include "tools/calculator_window.h"
#include "tools/calendar_window.h"

namespace vx {

void ShellClipboard::PutOnClipboard(std::string_view text) {
    // The vx:: qualifier is needed: without it the call would find this method itself and recurse
    // without end.
    vx::PutOnClipboard(text);
}

void OpenAccessory(ShellApp& app, uint16_t command, ClipboardHost& clipboard) {
    switch (command) {
        case cmCalculator:
            OpenCalculator(app, clipboard);
            break;
        case cmAsciiTable:
            OpenAsciiTable(app, clipboard);
            break;
        case cmCalendar: {
            const LocalDateTime now = app.timeOfDay();
            OpenCalendar(app, {now.year, now.month, now.day});
            break;
        }
        default:
            break;
    }
}

}  // namespace vx
