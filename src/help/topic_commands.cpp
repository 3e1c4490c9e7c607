/*
 * Sorts the lines of a command topic into work to do and requests for afterwards, without running
 * anything. ReadTopicCommands cuts each paragraph at its CRs and hands the pieces to Classify,
 * which sets a flag or appends a line in topic order.
 */
#include "help/topic_commands.h"

#include "common/string_utils.h"
#include "platform/cp437.h"

namespace vx {
namespace {

struct DialogPrefix {
    const char* word;
    TopicLineKind kind;
};

// The words must be upper case, since KindOf folds just the line. None begins another, so their
// order does not matter.
constexpr DialogPrefix kDialogPrefixes[] = {
    {"DIALOG", TopicLineKind::Dialog},
    {"PICKDIR", TopicLineKind::PickDir},
    {"PICKLIST", TopicLineKind::PickList},
    {"FILEDIALOG", TopicLineKind::FileDialog},
};

TopicLineKind KindOf(const std::string& line) {
    for (const DialogPrefix& prefix : kDialogPrefixes) {
        const std::string_view word = prefix.word;
        if (line.size() >= word.size() && Cp437UpperCase(line.substr(0, word.size())) == word)
            return prefix.kind;
    }
    return TopicLineKind::Command;
}

// Trailing blanks are kept, so "QUIT " is an ordinary command, not a request to close.
void Classify(std::string_view raw, TopicCommands& commands) {
    std::string line = TrimLeft(raw);
    if (line == "QUIT" || line == "CLOSE") {
        commands.closeRequested = true;
        return;
    }
    if (line == "INDEX") {
        commands.indexRequested = true;
        return;
    }
    const TopicLineKind kind = KindOf(line);
    if (kind == TopicLineKind::Command && line.empty()) return;
    commands.lines.push_back({kind, std::move(line)});
}

}  // namespace

TopicCommands ReadTopicCommands(const HelpPage& page) {
    TopicCommands commands;
    for (const PageParagraph& paragraph : page.Paragraphs()) {
        std::string_view text = paragraph.text;
        // A final CR ends the last line; it starts no empty one.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        for (;;) {
            const std::size_t end = text.find('\r');
            // Without a further CR, end is npos and substr yields the whole rest, so the last line
            // is classified before the loop stops. "DIR\rQUIT\r" gives "DIR" and "QUIT".
            Classify(text.substr(0, end), commands);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }
    return commands;
}

}  // namespace vx
