// A topic as plain text, for the clipboard and the printer: its display
// lines at the view's width with the drawing marks taken out. In each line
// the bytes 0xFF, 0xA9 and 0xAA become blanks, then a line that starts with
// one blank before a non-blank loses that blank, then every '~' goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/print_service.h"
#include "help/help_page.h"

namespace vx {

std::string PlainTopicLine(std::string_view line);

// Every display line in its plain form, each ended by CR LF; TABs stay.
std::string PlainTopicText(const HelpPage& page);

// The printer's view of a topic: each TAB first becomes eight blanks, then
// the plain form. The page must outlive it and keep its width.
class PrintableTopic : public PrintableLines {
  public:
    explicit PrintableTopic(const HelpPage& page) : page_(page) {}
    uint64_t lineCount() const override;
    std::string lineAt(uint64_t index) const override;

  private:
    const HelpPage& page_;
};

}  // namespace vx
