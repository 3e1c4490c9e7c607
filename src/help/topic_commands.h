// The lines of a help topic that runs commands (a link to a context from
// 12000 to 13999). Each line, its leading blanks and controls removed, is
// one of:
//   QUIT or CLOSE   the whole line, this exact case: close the window after
//   INDEX           the whole line, this exact case: the topic list after
//   DIALOG... PICKDIR... PICKLIST... FILEDIALOG...
//                   the first letters in any case: that dialog, as the menu
//                   verb of that name shows it
//   anything else   a command for the batch file, as the author wrote it
// Other verbs of command blocks (PARAMETER, VIEW, RETURN ...) are plain
// commands here.
#pragma once

#include <string>
#include <vector>

#include "help/help_page.h"

namespace vx {

enum class TopicLineKind { Command, Dialog, PickDir, PickList, FileDialog };

struct TopicLine {
    TopicLineKind kind = TopicLineKind::Command;
    std::string text;  // CP437, trimmed on the left
    bool operator==(const TopicLine&) const = default;
};

struct TopicCommands {
    std::vector<TopicLine> lines;  // dialogs and commands in topic order; no empty command
    bool closeRequested = false;
    bool indexRequested = false;
};

// Every line of the topic as its source wrote it, whatever the width of a
// window: a paragraph's CRs end the lines, nothing else breaks them.
TopicCommands ReadTopicCommands(const HelpPage& page);

}  // namespace vx
