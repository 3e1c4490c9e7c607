/*
 * Serialises the topics into one string, noting each context's start position on the way, then
 * appends that table as the index. The header's length and index position are written as zeros and
 * patched once known. An error returns a message and no bytes, so a partial file never gets out.
 */
#include "help/help_file_writer.h"

#include <algorithm>
#include <limits>

namespace vx {
namespace {

// Low byte first: 10000, which is 0x2710, becomes the bytes 10 27.
void PutWord(std::string& out, uint16_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void PutInt32(std::string& out, int32_t value) {
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) out += char((bits >> shift) & 0xFF);
}

void PatchInt32(std::string& out, std::size_t at, int32_t value) {
    std::string bytes;
    PutInt32(bytes, value);
    out.replace(at, 4, bytes);
}

// Runs before the topic is written, because its counts and sizes are then cast to 16 bits and
// would silently wrap. `number` counts from 0, the message from 1.
std::string CheckTopic(const HelpTopicImage& topic, std::size_t number) {
    const std::string which = "topic " + std::to_string(number + 1);
    if (topic.contexts.empty()) return which + " has no context";
    if (topic.paragraphs.size() > kHelpCountMax) return which + " has too many paragraphs";
    if (topic.links.size() > kHelpCountMax) return which + " has too many links";
    for (const PageParagraph& paragraph : topic.paragraphs) {
        if (paragraph.text.size() > kHelpParagraphMax) return which + " has a paragraph too long";
    }
    return {};
}

}  // namespace

HelpFileBytes WriteHelpFile(const HelpFileImage& image) {
    if (image.topics.empty()) return {{}, "no topic to write"};
    std::vector<int32_t> positions;  // per context; -1: no topic
    std::string out;
    out += char(image.variant);
    out += kHelpSignatureTail;
    PutInt32(out, 0);  // the length, once known
    PutInt32(out, 0);  // the index position, once known
    for (std::size_t t = 0; t < image.topics.size(); ++t) {
        const HelpTopicImage& topic = image.topics[t];
        if (std::string error = CheckTopic(topic, t); !error.empty()) return {{}, error};
        const auto position = int32_t(out.size());
        for (const uint16_t context : topic.contexts) {
            // 65535 would need 65536 entries, a count that wraps to 0 in the index's word.
            if (context > kHelpContextMax) {
                return {{}, "context " + std::to_string(context) + " does not fit the index"};
            }
            // Gaps stay -1: contexts 1 and 4 make five entries, with 0, 2 and 3 empty.
            if (positions.size() <= context) positions.resize(std::size_t(context) + 1, -1);
            if (positions[context] != -1) {
                return {{}, "context " + std::to_string(context) + " has two topics"};
            }
            positions[context] = position;
        }
        PutWord(out, kHelpTopicRecord);
        PutWord(out, uint16_t(topic.paragraphs.size()));
        for (const PageParagraph& paragraph : topic.paragraphs) {
            PutWord(out, uint16_t(paragraph.text.size()));
            out += char(paragraph.wrap ? 1 : 0);
            out += paragraph.text;
        }
        PutWord(out, uint16_t(topic.links.size()));
        for (const CrossLink& link : topic.links) {
            PutWord(out, link.target);
            PutWord(out, uint16_t(link.offset));
            out += char(link.length);
        }
        // Stopping at half the int32 range leaves room for the index, at most 4 + 4 * 65535 =
        // 262144 bytes, and keeps the next topic's position representable.
        if (out.size() > std::size_t(std::numeric_limits<int32_t>::max()) / 2) {
            return {{}, "the help file grows beyond what its positions can address"};
        }
    }
    // Must come before the index is appended, while the end of the string is still where the index
    // starts.
    PatchInt32(out, 8, int32_t(out.size()));
    PutWord(out, kHelpIndexRecord);
    PutWord(out, uint16_t(positions.size()));
    for (const int32_t position : positions) PutInt32(out, position);
    PatchInt32(out, 4, int32_t(out.size() - 8));
    return {std::move(out), {}};
}

}  // namespace vx
