#include "tools/text_line_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp437.h"
#include "platform/cp437_nearest.h"

namespace vx {
namespace {

constexpr uint8_t kTab = 9, kLF = 10, kCR = 13;
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr char32_t kByteOrderMark = 0xFEFF;

constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

// Eight bytes with the first in the low bits, whatever the host's order.
uint64_t LoadWord(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::big) {
        uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xFF);
        word = swapped;
    }
    return word;
}

// The high bit of each byte of `word` that needs a look: below 0x0E (TAB,
// LF and CR are), and above 0x7F when asked. Exact, byte by byte: no carry
// crosses.
uint64_t BytesToLookAt(uint64_t word, bool highBytesToo) {
    const uint64_t below = ~((word & kLowBits) + kOnes * (0x80 - 0x0E)) & ~word;
    return (below | (highBytesToo ? word : 0)) & kHighBits;
}

// The high bit of each byte of `word` that is a LF.
uint64_t LineFeeds(uint64_t word) {
    const uint64_t x = word ^ (kOnes * kLF);
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

const std::array<uint8_t, 0x800>& TwoByteWidths() {
    static const std::array<uint8_t, 0x800> widths = [] {
        std::array<uint8_t, 0x800> table{};
        for (char32_t c = 0x80; c < 0x800; ++c) table[c] = ShowCp437Character(c).size;
        return table;
    }();
    return widths;
}

}  // namespace

LineCheckpoint TextLineIndex::checkpointFor(uint64_t line) const {
    const auto after =
        std::upper_bound(checkpoints.begin(), checkpoints.end(), line,
                         [](uint64_t wanted, const LineCheckpoint& c) { return wanted < c.line; });
    return after == checkpoints.begin() ? LineCheckpoint{} : *std::prev(after);
}

TextLineIndexer::TextLineIndexer(uint64_t expectedBytes) : twoByteWidths_(TwoByteWidths()) {
    index_.checkpoints.reserve(
        size_t(expectedBytes / kCheckpointLines + expectedBytes / kCheckpointBytes + 1));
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
    utf8Width_ +=
        codePoint < 0x800 ? twoByteWidths_[codePoint] : ShowCp437Character(codePoint).size;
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

bool TextLineIndexer::takeLineFeeds(uint64_t feeds, size_t at) {
    const LineCheckpoint& last = index_.checkpoints.back();
    if (offset_ + at + 8 - last.offset >= kCheckpointBytes) return false;  // byte by byte
    // One bit a LF, summed into the top byte (no popcount instruction needed).
    const uint64_t count = ((feeds >> 7) * kOnes) >> 56;
    const int first = std::countr_zero(feeds) / 8;
    const int lastFeed = 7 - std::countl_zero(feeds) / 8;
    uint64_t widest = uint64_t(first);  // added to the line that ends at the first LF
    longestCp437_ = std::max(longestCp437_, cp437Width_ + widest);
    longestUtf8_ = std::max(longestUtf8_, utf8Width_ + widest);
    // The lines between two LFs of the word are shorter than 7 (empty when
    // every byte is one).
    if (std::min(longestCp437_, longestUtf8_) < 7 && feeds != kHighBits) {
        uint64_t rest = feeds & (feeds - 1);
        for (int previous = first; rest != 0; rest &= rest - 1) {
            const int next = std::countr_zero(rest) / 8;
            widest = uint64_t(next - previous - 1);
            longestCp437_ = std::max(longestCp437_, widest);
            longestUtf8_ = std::max(longestUtf8_, widest);
            previous = next;
        }
    }
    const uint64_t due = last.line + kCheckpointLines;
    if (index_.lineCount + count >= due) {
        // The checkpoint starts line `due`, after the LF that ends the line before.
        uint64_t ending = feeds;
        for (uint64_t line = index_.lineCount + 1; line < due; ++line) ending &= ending - 1;
        const auto after = uint64_t(std::countr_zero(ending) / 8 + 1);
        index_.checkpoints.push_back({due, offset_ + at + after});
    }
    index_.lineCount += count;
    cp437Width_ = utf8Width_ = uint64_t(7 - lastFeed);
    lineStart_ = offset_ + at + uint64_t(lastFeed) + 1;
    return true;
}

void TextLineIndexer::feed(std::string_view bytes) {
    const size_t n = bytes.size();
    size_t i = pendingSize_ > 0 ? finishPendingSequence(bytes) : 0;
    while (i < n) {
        // Eight bytes at a time while they hold nothing but text and LFs;
        // once the text is CP437, bytes above 0x7F are plain text too.
        while (i + 8 <= n) {
            const uint64_t word = LoadWord(bytes.data() + i);
            const uint64_t look = BytesToLookAt(word, maybeUtf8_);
            if (look == 0) {
                cp437Width_ += 8;
                utf8Width_ += 8;
            } else if (afterCr_ || look != LineFeeds(word) || !takeLineFeeds(look, i)) {
                // On to the first byte to look at.
                const auto plain = size_t(std::countr_zero(look) / 8);
                cp437Width_ += plain;
                utf8Width_ += plain;
                i += plain;
                if (plain > 0) afterCr_ = false;
                break;
            }
            afterCr_ = false;
            i += 8;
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

void TextLineIndexer::snapshot(TextLineIndex& out) const {
    // The last checkpoint may have moved on since (past a CR LF's LF).
    const size_t keep = std::min(out.checkpoints.empty() ? 0 : out.checkpoints.size() - 1,
                                 index_.checkpoints.size());
    out.checkpoints.resize(keep);
    out.checkpoints.insert(out.checkpoints.end(), index_.checkpoints.begin() + ptrdiff_t(keep),
                           index_.checkpoints.end());
    out.lineCount = index_.lineCount + (lineStart_ < offset_ ? 1 : 0);
    out.utf8 = maybeUtf8_ && sawMultiByte_;
    out.byteOrderMark = out.utf8 && index_.byteOrderMark;
    out.longestLine =
        out.utf8 ? std::max(longestUtf8_, utf8Width_) : std::max(longestCp437_, cp437Width_);
}

TextLineIndex TextLineIndexer::finish() {
    finished_ = {index_.lineCount, maybeUtf8_, index_.byteOrderMark, std::nullopt};
    if (pendingSize_ > 0) maybeUtf8_ = false;  // the text ends inside a sequence
    if (lineStart_ < offset_) {
        ++index_.lineCount;
        longestCp437_ = std::max(longestCp437_, cp437Width_);
        longestUtf8_ = std::max(longestUtf8_, utf8Width_);
    }
    if (index_.checkpoints.size() > 1 && index_.checkpoints.back().line >= index_.lineCount) {
        finished_.dropped = index_.checkpoints.back();
        index_.checkpoints.pop_back();
    }
    index_.utf8 = maybeUtf8_ && sawMultiByte_;
    index_.byteOrderMark = index_.utf8 && index_.byteOrderMark;
    index_.longestLine = index_.utf8 ? longestUtf8_ : longestCp437_;
    return std::move(index_);
}

}  // namespace vx

namespace vx {

void TextLineIndexer::resume(TextLineIndex index) {
    index_ = std::move(index);
    index_.lineCount = finished_.lineCount;
    maybeUtf8_ = finished_.maybeUtf8;
    index_.byteOrderMark = finished_.byteOrderMark;
    if (finished_.dropped) index_.checkpoints.push_back(*finished_.dropped);
}

}  // namespace vx
