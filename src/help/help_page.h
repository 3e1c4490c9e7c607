// One topic of a help file, laid out in display lines of a width.
//
// Lines are broken as the help viewer shows them: a CR ends a line; a
// wrapping paragraph is re-broken at blanks to the width (a word longer than
// the width is cut every width characters); no line is longer than 255
// characters. The break table and the place of every cross-link are made
// once per width and kept, so that serving a screen of a large topic neither
// re-breaks it nor walks its links from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_document.h"

namespace vx {

struct PageParagraph {
    bool wrap = false;  // re-broken to the width
    std::string text;   // CP437; CR ends a line
    bool operator==(const PageParagraph&) const = default;
};

struct CrossLink {
    uint16_t target = 0;  // context
    int16_t offset = 0;   // of its first character in the topic's whole text, from 1
    uint8_t length = 0;   // characters shown as the link
    bool operator==(const CrossLink&) const = default;
};

// Where a cross-link is shown: `column` 0-based in display line `line` (1-based).
struct LinkPosition {
    int column = 0;
    int line = 0;
    int length = 0;
    uint16_t target = 0;
    bool operator==(const LinkPosition&) const = default;
};

class HelpPage {
  public:
    HelpPage() = default;  // an empty topic
    HelpPage(std::vector<PageParagraph> paragraphs, std::vector<CrossLink> links);

    const std::vector<PageParagraph>& Paragraphs() const { return paragraphs_; }
    const std::vector<CrossLink>& Links() const { return links_; }
    int Width() const { return width_; }

  private:
    friend void SetPageWidth(HelpPage& page, int width);
    friend std::string PageLine(const HelpPage& page, int n);
    friend int PageLineCount(const HelpPage& page);
    friend LinkPosition LinkPlace(const HelpPage& page, int i);

    struct LineSpan {
        uint32_t paragraph;
        uint32_t offset;  // within the paragraph
        uint32_t length;  // bytes the line takes, its final CR included
    };
    struct Layout {
        int width = -1;  // the width it was made for; -1: not made yet
        std::vector<LineSpan> lines;
        std::vector<LinkPosition> links;
    };
    const Layout& CurrentLayout() const;
    void MakeLayout() const;

    std::vector<PageParagraph> paragraphs_;
    std::vector<CrossLink> links_;
    int width_ = 1;
    mutable Layout layout_;
};

// The topic of `context`: the first topic of the file (the one right after
// the header) when the index has none. A record that cannot be read gives an
// empty page and sets the document's stream error.
HelpPage LoadPage(HelpDocument& document, uint16_t context);

// The topic record at `position`; nullopt when it cannot be read.
std::optional<HelpPage> ReadTopicAt(const HelpDocument& document, uint64_t position);

// The layout width; below 1 counts as 1.
void SetPageWidth(HelpPage& page, int width);
// Display line n (from 1); "" past the end.
std::string PageLine(const HelpPage& page, int n);
int PageLineCount(const HelpPage& page);
// Cross-link i (from 1); a link that starts beyond the topic's text is placed
// on its last line, at most at that line's end.
LinkPosition LinkPlace(const HelpPage& page, int i);
int LinkCount(const HelpPage& page);

}  // namespace vx
