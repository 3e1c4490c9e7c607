// A help file's topics and links as text, for authors and for tests that
// compare: one block per topic in file order, with the contexts that lead to
// it, its paragraphs (quoted, control bytes escaped) and its links with the
// text each one covers. The text is CP437.
#pragma once

#include <string>

#include "help/help_document.h"

namespace vx {

struct HelpDump {
    std::string text;
    bool damaged = false;  // not a help file, or a record could not be read
};

HelpDump DumpHelpFile(const HelpDocument& document);

}  // namespace vx
