/*
 * Reads topic records and serves them as display lines and link positions. ReadTopicAt checks and
 * reads one record, and LoadPage picks its position through the document's index. Questions about
 * lines and link places go through CurrentLayout, which rebuilds the tables when the page's width
 * is not the one they were made for, so setting a width costs nothing until the next question.
 * Lines and links are numbered from 1 for callers and from 0 in the tables.
 */
#include "help/help_page.h"

#include <algorithm>
#include <utility>

#include "help/help_file_layout.h"
#include "help/help_record_reader.h"

namespace vx {
namespace {

// CR has to count as a blank: when a line and its CR fill the width exactly, the backward search
// in LineLength starts one past the CR and must stop on it, not at an earlier blank.
bool IsBreakBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// The bytes of the display line that starts at `offset` of the paragraph,
// its final CR included.
std::size_t LineLength(std::string_view text, std::size_t offset, bool wrap, std::size_t width) {
    // With width 10, "HELLO WORLD AGAIN" is tried at byte 10, the D, goes back to the blank at 5
    // and gives 6, so the next line starts at WORLD. For an `offset` inside the text and a width
    // of 1 or more the result is at least 1, which MakeLayout's loop needs to end.
    const std::size_t size = text.size();
    const std::size_t cr = text.find('\r', offset);
    std::size_t length = cr == std::string_view::npos ? size - offset : cr - offset + 1;
    // The limit holds for non-wrapping text too: the rest of a longer line becomes the next
    // display line.
    length = std::min(length, kHelpLineMax);
    if (length < width || !wrap) return length;
    std::size_t end = offset + width;
    // Exactly `width` bytes are left, so they all fit, and the search below would read past the
    // end of the text.
    if (end >= size) return size - offset;
    while (end > offset && !IsBreakBlank(text[end])) --end;
    // A word longer than the width is cut hard; otherwise the blank stays
    // at the end of this line.
    end = end == offset ? offset + width : end + 1;
    return end - offset;
}

// Takes off the CR that a LineSpan counts; the blank at which a wrapped line was broken stays.
std::string_view DisplayedPart(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool ReadParagraphs(HelpRecordReader& reader, std::vector<PageParagraph>& paragraphs) {
    uint16_t count = 0;
    // A paragraph takes at least 3 bytes, a size word and the wrap byte, so 10 bytes left allow a
    // count of 3 at most. A damaged count is refused before memory is reserved for it.
    if (!reader.ReadWord(count) || reader.Remaining() / 3 < count) return false;
    paragraphs.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t size = 0;
        uint8_t wrap = 0;
        PageParagraph paragraph;
        if (!reader.ReadWord(size) || !reader.ReadByte(wrap) ||
            !reader.ReadBytes(size, paragraph.text)) {
            return false;
        }
        paragraph.wrap = wrap != 0;
        paragraphs.push_back(std::move(paragraph));
    }
    return true;
}

bool ReadLinks(HelpRecordReader& reader, std::vector<CrossLink>& links) {
    uint16_t count = 0;
    // A link takes 5 bytes: target word, offset word and length byte. The count is checked against
    // them before the list is resized.
    if (!reader.ReadWord(count) || reader.Remaining() / 5 < count) return false;
    links.resize(count);
    for (CrossLink& link : links) {
        if (!reader.ReadWord(link.target) || !reader.ReadInt16(link.offset) ||
            !reader.ReadByte(link.length)) {
            return false;
        }
    }
    return true;
}

}  // namespace

HelpPage::HelpPage(std::vector<PageParagraph> paragraphs, std::vector<CrossLink> links)
    : paragraphs_(std::move(paragraphs)), links_(std::move(links)) {}

std::optional<HelpPage> ReadTopicAt(const HelpDocument& document, uint64_t position) {
    HelpRecordReader reader(document.Stream(), position);
    uint16_t type = 0;
    std::vector<PageParagraph> paragraphs;
    std::vector<CrossLink> links;
    // The order is the record's own, and the chain stops at the first failure. Skipping the
    // trailer also makes a record that is cut off inside it count as unreadable.
    const bool read = reader.ReadWord(type) && type == kHelpTopicRecord &&
                      ReadParagraphs(reader, paragraphs) && ReadLinks(reader, links) &&
                      reader.Skip(kHelpTopicTrailer);
    if (!read) return std::nullopt;
    return HelpPage(std::move(paragraphs), std::move(links));
}

HelpPage LoadPage(HelpDocument& document, uint16_t context) {
    // Zero and negative results both count as "not in the index" and lead to the first topic.
    const int32_t found = document.Index().Lookup(context);
    std::optional<HelpPage> page =
        ReadTopicAt(document, found > 0 ? uint64_t(found) : kHelpFirstTopicPosition);
    if (!page) {
        document.SetStreamError();
        return {};
    }
    return std::move(*page);
}

void SetPageWidth(HelpPage& page, int width) {
    page.width_ = std::max(width, 1);
}

const HelpPage::Layout& HelpPage::CurrentLayout() const {
    // A new layout has width -1 while width_ is at least 1, so the first call builds it. A rebuild
    // overwrites the object returned earlier, so callers must not keep the reference across a
    // width change.
    if (layout_.width != width_) MakeLayout();
    return layout_;
}

// Breaks the paragraphs into lines and notes where each starts in the topic's whole text, then
// finds each link's line by binary search over those starts. The result replaces layout_ at the
// end, when it is complete.
void HelpPage::MakeLayout() const {
    Layout layout;
    layout.width = width_;
    std::vector<std::size_t> lineStarts;  // in the topic's whole text
    std::size_t paragraphStart = 0;
    for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
        const PageParagraph& paragraph = paragraphs_[p];
        for (std::size_t offset = 0; offset < paragraph.text.size();) {
            const std::size_t length =
                LineLength(paragraph.text, offset, paragraph.wrap, std::size_t(width_));
            layout.lines.push_back({uint32_t(p), uint32_t(offset), uint32_t(length)});
            lineStarts.push_back(paragraphStart + offset);
            offset += length;
        }
        // Link offsets count through the paragraphs as if joined, CRs included, so the starts must
        // add up full text sizes.
        paragraphStart += paragraph.text.size();
    }

    layout.links.reserve(links_.size());
    for (const CrossLink& link : links_) {
        LinkPosition place{0, 1, link.length, link.target};
        if (!layout.lines.empty()) {
            // The link's first character, from 0; a damaged offset below 1
            // counts as the first character.
            const std::size_t at = std::size_t(std::max<int>(link.offset, 1) - 1);
            // The line holding it: the last one that starts at or before it.
            const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), at);
            // With lines starting at 0, 6 and 12, offset 9 gives `at` 8; the first start after it
            // is 12, at index 2, so the link is on index 1, column 2. The first start is 0, so the
            // subtraction cannot go below zero.
            const std::size_t index = std::size_t(after - lineStarts.begin()) - 1;
            const LineSpan& line = layout.lines[index];
            std::size_t column = at - lineStarts[index];
            if (column >= line.length) {
                // Only past the end of the text: the end of the last line.
                column = DisplayedPart(std::string_view(paragraphs_[line.paragraph].text)
                                           .substr(line.offset, line.length))
                             .size();
            }
            place.column = int(column);
            place.line = int(index + 1);
        }
        layout.links.push_back(place);
    }
    layout_ = std::move(layout);
}

std::string PageLine(const HelpPage& page, int n) {
    const HelpPage::Layout& layout = page.CurrentLayout();
    if (n < 1 || std::size_t(n) > layout.lines.size()) return {};
    const HelpPage::LineSpan& line = layout.lines[std::size_t(n) - 1];
    return std::string(DisplayedPart(
        std::string_view(page.paragraphs_[line.paragraph].text).substr(line.offset, line.length)));
}

int PageLineCount(const HelpPage& page) {
    return int(page.CurrentLayout().lines.size());
}

LinkPosition LinkPlace(const HelpPage& page, int i) {
    const HelpPage::Layout& layout = page.CurrentLayout();
    if (i < 1 || std::size_t(i) > layout.links.size()) return {};
    return layout.links[std::size_t(i) - 1];
}

int LinkCount(const HelpPage& page) {
    // Needs no layout: MakeLayout adds one place for each link, so this count is also the highest
    // number LinkPlace accepts.
    return int(page.Links().size());
}

}  // namespace vx
