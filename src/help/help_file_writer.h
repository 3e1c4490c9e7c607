// Writes topics in the .HLP layout: the header, the topics in order (the
// first one right after the header), then the index. A field that does not
// fit the layout is an error, never cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "help/help_file_layout.h"
#include "help/help_page.h"

namespace vx {

struct HelpTopicImage {
    std::vector<uint16_t> contexts;  // index entries that lead to this topic
    std::vector<PageParagraph> paragraphs;
    std::vector<CrossLink> links;
};

struct HelpFileImage {
    uint8_t variant = kHelpOrdinaryVariant;
    std::vector<HelpTopicImage> topics;
};

struct HelpFileBytes {
    std::string bytes;
    std::string error;  // empty on success
};

HelpFileBytes WriteHelpFile(const HelpFileImage& image);

}  // namespace vx
