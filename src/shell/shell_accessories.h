// The accessories in the shell: the clipboard they copy to is the editor's,
// and the calendar opens on today's date.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/clipboard_host.h"

namespace vx {

class ShellApp;

class ShellClipboard : public ClipboardHost {
  public:
    void PutOnClipboard(std::string_view text) override;
};

// Opens the calculator, the ASCII table or the calendar for its command
// (cmCalculator, cmAsciiTable, cmCalendar).
void OpenAccessory(ShellApp& app, uint16_t command, ClipboardHost& clipboard);

}  // namespace vx
