#include "tools/text_line_index.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "tools/shown_character.h"

namespace vx {
namespace {

constexpr uint8_t kTab = 9, kLF = 10, kCR = 13;
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr char32_t kByteOrderMark = 0xFEFF;

// True when one of the eight bytes is below 0x0E (TAB, LF and CR are) or
// above 0x7F: only such a word needs a look byte by byte.
bool NeedsALook(uint64_t word) {
    return ((((word - kOnes * 0x0E) & ~word) | word) & kHighBits) != 0;
}

}  // namespace

LineCheckpoint TextLineIndex::checkpointFor(uint64_t line) const {
    const auto after =
        std::upper_bound(checkpoints.begin(), checkpoints.end(), line,
                         [](uint64_t wanted, const LineCheckpoint& c) { return wanted < c.line; });
    return after == checkpoints.begin() ? LineCheckpoint{} : *std::prev(after);
}

TextLineIndexer::TextLineIndexer() {
    for (char32_t c = 0x80; c < 0x800; ++c) twoByteWidths_[c] = ShowCharacter(c).size;
}

void TextLineIndexer::endLine(uint64_t endOffset) {
    ++index_.lineCount;
    longestCp437_ = std::max(longestCp437_, cp437Width_);
    longestUtf8_ = std::max(longestUtf8_, utf8Width_);
    cp437Width_ = utf8Width_ = 0;
    lineStart_ = endOffset + 1;
    const LineCheckpoint& last = index_.checkpoints.back();
    if (index_.lineCount - last.line >= kCheckpointLines ||
        lineStart_ - last.offset >= kCheckpointBytes) {
        index_.checkpoints.push_back({index_.lineCount, lineStart_});
    }
}

void TextLineIndexer::countUtf8Character(char32_t codePoint) {
    utf8Width_ += codePoint < 0x800 ? twoByteWidths_[codePoint] : ShowCharacter(codePoint).size;
}

size_t TextLineIndexer::finishPendingSequence(std::string_view bytes) {
    std::array<char, 4> joined = pending_;
    const size_t had = pendingSize_;
    const size_t added = std::min(joined.size() - had, bytes.size());
    std::copy_n(bytes.begin(), added, joined.begin() + long(had));
    char32_t codePoint = 0;
    const size_t taken = DecodeUtf8(std::string_view(joined.data(), had + added), codePoint);
    if (taken == 0) {  // a piece shorter than the rest of the sequence
        pending_ = joined;
        pendingSize_ = had + added;
        cp437Width_ += added;
        return added;
    }
    pendingSize_ = 0;
    if (taken <= had) {  // malformed: the new bytes are read as they are
        maybeUtf8_ = false;
        return 0;
    }
    sawMultiByte_ = true;
    const size_t used = taken - had;
    cp437Width_ += used;
    if (offset_ == had && codePoint == kByteOrderMark) {
        index_.byteOrderMark = true;
    } else {
        countUtf8Character(codePoint);
    }
    return used;
}

void TextLineIndexer::lookAtHighBytes(std::string_view bytes, size_t& i) {
    afterCr_ = false;
    if (!maybeUtf8_) {
        ++cp437Width_;
        ++i;
        return;
    }
    const auto lead = uint8_t(bytes[i]);
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < bytes.size() &&
        (uint8_t(bytes[i + 1]) & 0xC0) == 0x80) {
        sawMultiByte_ = true;
        cp437Width_ += 2;
        utf8Width_ += twoByteWidths_[char32_t(lead & 0x1F) << 6 | (uint8_t(bytes[i + 1]) & 0x3F)];
        i += 2;
        return;
    }
    char32_t codePoint = 0;
    const size_t taken = DecodeUtf8(bytes.substr(i), codePoint);
    if (taken == 0) {  // cut by the end of the piece: the next one tells
        pendingSize_ = bytes.size() - i;
        std::copy(bytes.begin() + long(i), bytes.end(), pending_.begin());
        cp437Width_ += pendingSize_;
        i = bytes.size();
        return;
    }
    if (taken == 1) {
        maybeUtf8_ = false;
        ++cp437Width_;
        ++i;
        return;
    }
    sawMultiByte_ = true;
    cp437Width_ += taken;
    if (offset_ + i == 0 && codePoint == kByteOrderMark) {
        index_.byteOrderMark = true;
    } else {
        countUtf8Character(codePoint);
    }
    i += taken;
}

void TextLineIndexer::feed(std::string_view bytes) {
    const size_t n = bytes.size();
    size_t i = pendingSize_ > 0 ? finishPendingSequence(bytes) : 0;
    while (i < n) {
        const size_t from = i;
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if (NeedsALook(word)) break;
            i += 8;
        }
        if (i != from) {
            cp437Width_ += i - from;
            utf8Width_ += i - from;
            afterCr_ = false;
        }
        if (i >= n) break;
        const auto b = uint8_t(bytes[i]);
        if (b >= 0x80) {
            lookAtHighBytes(bytes, i);
            continue;
        }
        const uint64_t at = offset_ + i;
        ++i;
        if (b == kLF && afterCr_) {
            // CR LF: the line ended at the CR; the next one starts after the LF.
            afterCr_ = false;
            lineStart_ = at + 1;
            LineCheckpoint& last = index_.checkpoints.back();
            if (last.offset == at) last.offset = at + 1;
            continue;
        }
        afterCr_ = b == kCR;
        if (b == kLF || b == kCR) {
            endLine(at);
            continue;
        }
        const uint64_t width = b == kTab ? kShownTabWidth : 1;
        cp437Width_ += width;
        utf8Width_ += width;
    }
    offset_ += n;
}

TextLineIndex TextLineIndexer::finish() {
    if (pendingSize_ > 0) maybeUtf8_ = false;  // the text ends inside a sequence
    if (lineStart_ < offset_) {
        ++index_.lineCount;
        longestCp437_ = std::max(longestCp437_, cp437Width_);
        longestUtf8_ = std::max(longestUtf8_, utf8Width_);
    }
    if (index_.checkpoints.size() > 1 && index_.checkpoints.back().line >= index_.lineCount)
        index_.checkpoints.pop_back();
    index_.utf8 = maybeUtf8_ && sawMultiByte_;
    index_.byteOrderMark = index_.utf8 && index_.byteOrderMark;
    index_.longestLine = index_.utf8 ? longestUtf8_ : longestCp437_;
    index_.checkpoints.shrink_to_fit();
    return std::move(index_);
}

}  // namespace vx
