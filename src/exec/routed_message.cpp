#include "exec/routed_message.h"

#include "common/string_utils.h"
#include "platform/short_string.h"
#include "platform/text_file.h"

namespace vx {
namespace {

// A CP437 character is at most four bytes of UTF-8: this many host bytes
// always hold the 255 characters that show.
constexpr std::size_t kKeptBytes = 4 * kShortStringMax;

bool IsUtf8Continuation(char c) {
    return (uint8_t(c) & 0xC0) == 0x80;
}

// Drops a UTF-8 sequence that the cut left unfinished, so that the rest is
// still read as UTF-8.
void DropUnfinishedSequence(std::string& bytes) {
    std::size_t lead = bytes.size();
    for (int back = 0; back < 4 && lead > 0; ++back) {
        if (!IsUtf8Continuation(bytes[--lead])) break;
    }
    if (lead == bytes.size()) return;
    const uint8_t first = uint8_t(bytes[lead]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (bytes.size() - lead < length) bytes.resize(lead);
}

}  // namespace

bool RoutedMessageBuilder::Full() const {
    return kept_.size() >= kKeptBytes;
}

void RoutedMessageBuilder::EndLine() {
    // The line's last CR goes, then its trailing blanks.
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    while (!pending_.empty() && pending_.back() == ' ') pending_.pop_back();
    kept_ += pending_;
    kept_ += ' ';
    pending_.clear();
    atLineStart_ = true;
}

bool RoutedMessageBuilder::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (Full()) {
            cut_ = true;
            return false;
        }
        if (c == '\n') {
            EndLine();
        } else if (atLineStart_) {
            if (uint8_t(c) > ' ') {
                atLineStart_ = false;
                kept_ += c;
            }
        } else if (c == ' ' || c == '\r') {
            // Bounded: once these could fill the box, more of them change nothing.
            if (kept_.size() + pending_.size() <= kKeptBytes) pending_ += c;
        } else {
            kept_ += pending_;
            pending_.clear();
            kept_ += c;
        }
    }
    // A box filled by this piece's last byte says so at the next byte, which
    // tells whether the output was cut: the kept text ends differently.
    return true;
}

std::string RoutedMessageBuilder::Text() const {
    std::string bytes = kept_;
    if (cut_) {
        DropUnfinishedSequence(bytes);
    } else if (!atLineStart_) {
        // The last line had no line end.
        RoutedMessageBuilder rest = *this;
        rest.EndLine();
        bytes = rest.kept_;
    }
    std::string text = CutToShort(DecodeTextBytes(bytes).text);
    int lines = 0;
    ExpandMessageMarks(text, lines, MarkLetters::UpperCaseOnly);
    return text;
}

std::string RoutedMessageText(std::string_view output) {
    RoutedMessageBuilder builder;
    builder.Feed(output);
    return builder.Text();
}

}  // namespace vx
