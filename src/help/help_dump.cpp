/*
 * Turns an open help file into text for reading or comparing. Topics are gathered in a map from
 * position to contexts, so one that several contexts lead to appears once, and blocks come in file
 * order. A missing signature or an unreadable index ends the dump early; a damaged topic only
 * marks the dump, and the next one follows.
 */
#include "help/help_dump.h"

#include <cstdio>
#include <map>
#include <vector>

#include "help/help_file_layout.h"
#include "help/help_page.h"

namespace vx {
namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, because a plain char may be signed, and CP437 bytes from 0x80 up would then
        // count as control characters.
        const auto code = uint8_t(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escape[8];
            // Two digits each time: a line feed becomes \x0A, four characters and a terminator,
            // well within the buffer.
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(code));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The characters a link covers in the topic's whole text.
std::string LinkedText(std::string_view whole, const CrossLink& link) {
    // Offsets start at 1: in "See also Keys", offset 10 and length 4 give "Keys". The test keeps
    // substr from throwing on an offset past the end; a length that runs past the end is cut by
    // substr itself.
    if (link.offset < 1 || std::size_t(link.offset) > whole.size()) return "(outside the text)";
    return Quoted(whole.substr(std::size_t(link.offset) - 1, link.length));
}

// What following a link does, when it does not just show a topic.
std::string_view LinkKind(uint16_t target) {
    switch (ClassifyContext(target)) {
        case ContextKind::Bookmark:
            return " (bookmark)";
        case ContextKind::Back:
            return " (back)";
        case ContextKind::FileLink:
            return " (file link)";
        case ContextKind::Command:
            return " (command)";
        case ContextKind::Popup:
            return " (pop-up)";
        case ContextKind::Ordinary:
            break;
    }
    return {};
}

void DumpTopic(const HelpPage& page, std::string& out) {
    std::string whole;
    for (const PageParagraph& paragraph : page.Paragraphs()) {
        // Joined without separators, since link offsets count over the text of all paragraphs; the
        // links therefore come after this loop.
        whole += paragraph.text;
        out += paragraph.wrap ? "  wrap " : "  nowrap ";
        out += Quoted(paragraph.text) + "\n";
    }
    for (const CrossLink& link : page.Links()) {
        out += "  link " + std::to_string(link.target) + " at " + std::to_string(link.offset) +
               " length " + std::to_string(link.length);
        out += LinkKind(link.target);
        out += ": " + LinkedText(whole, link) + "\n";
    }
}

}  // namespace

HelpDump DumpHelpFile(const HelpDocument& document) {
    HelpDump dump;
    if (!document.IsHelpFile()) {
        dump.damaged = true;
        dump.text = "not a help file: its bytes 1-3 are not BHF\n";
        return dump;
    }
    char variant[8];
    std::snprintf(variant, sizeof variant, "0x%02X", unsigned(document.VariantByte()));
    dump.text = std::string("help file: variant ") + variant + ", index at " +
                std::to_string(document.IndexPosition()) + "\n";
    if (document.StreamError()) {
        dump.damaged = true;
        dump.text += "the index cannot be read\n";
        return dump;
    }
    std::map<int32_t, std::vector<uint16_t>> topics;  // position -> contexts
    // Creates the entry without any context, so that the first topic is listed even when the index
    // does not name it.
    topics[int32_t(kHelpFirstTopicPosition)];
    for (const TopicIndex::Entry& entry : document.Index().Entries()) {
        topics[entry.position].push_back(entry.context);
    }
    for (const auto& [position, contexts] : topics) {
        dump.text += "topic at " + std::to_string(position) + ": contexts";
        if (contexts.empty()) dump.text += " (none: shown for a context without a topic)";
        for (const uint16_t context : contexts) dump.text += " " + std::to_string(context);
        dump.text += "\n";
        const std::optional<HelpPage> page = ReadTopicAt(document, uint64_t(position));
        if (!page) {
            dump.damaged = true;
            dump.text += "  damaged: the viewer shows an empty topic\n";
            continue;
        }
        DumpTopic(*page, dump.text);
    }
    return dump;
}

}  // namespace vx
