/*
 * Strips the drawing marks from a topic's display lines, as one string for the clipboard or line
 * by line for the printer.
 */
#include "help/topic_text.h"

#include "help/hypertext_view.h"

namespace vx {

// The order matters: "\xFF~Link~" first becomes " ~Link~", loses its blank because '~' still
// counts as a non-blank, and ends as "Link". Two leading blanks both stay.
std::string PlainTopicLine(std::string_view line) {
    std::string blanked(line);
    for (char& c : blanked) {
        const auto byte = uint8_t(c);
        if (byte == 0xFF || byte == 0xA9 || byte == 0xAA) c = ' ';
    }
    std::size_t from = 0;
    if (blanked.size() >= 2 && blanked[0] == ' ' && blanked[1] != ' ') from = 1;
    std::string plain;
    plain.reserve(blanked.size() - from);
    for (std::size_t i = from; i < blanked.size(); ++i)
        if (blanked[i] != '~') plain += blanked[i];
    return plain;
}

std::string PlainTopicText(const HelpPage& page) {
    std::string text;
    const int lines = PageLineCount(page);
    for (int n = 1; n <= lines; ++n) {
        text += PlainTopicLine(PageLine(page, n));
        text += "\r\n";
    }
    return text;
}

uint64_t PrintableTopic::lineCount() const {
    return uint64_t(PageLineCount(page_));
}

std::string PrintableTopic::lineAt(uint64_t index) const {
    // The printer counts from 0, the page from 1.
    return PlainTopicLine(ExpandHelpTabs(PageLine(page_, int(index) + 1)));
}

}  // namespace vx
