/*
 * Keeps a text's bytes behind ViewedBytes, builds its line index in steps, and turns positions
 * into CP437 rows, whole lines and search matches. Indexing feeds pieces to a TextLineIndexer and
 * publishes a snapshot or the finished index. The readers that show text start from a checkpoint
 * of that index and go forward with a Walker. Walkers share one buffer, and the const readers also
 * update the remembered line start and column marks, so calls on one text must not overlap.
 * Searching reads the bytes directly, and placeOf() then ties a match's offset to a line and
 * cells.
 */
#include "tools/viewed_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <optional>

#include "common/text_matcher.h"
#include "platform/cp437.h"
#include "platform/cp437_nearest.h"
#include "platform/readonly_file.h"

namespace vx {
namespace {

constexpr uint8_t kTab = 9, kLF = 10, kCR = 13;
constexpr size_t kIndexPiece = 64 * 1024;
constexpr size_t kWalkPiece = 64 * 1024;
constexpr size_t kSearchPiece = 64 * 1024;
constexpr size_t kByteOrderMarkSize = 3;
// Bytes between two column marks of a long line.
constexpr uint64_t kColumnStep = 64 * 1024;

class MemoryBytes final : public ViewedBytes {
  public:
    explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    size_t readAt(uint64_t offset, char* buffer, size_t capacity) const override {
        // Tested first so that the subtraction below cannot wrap. With 10 bytes held, offset 8 and
        // capacity 4 give 2 bytes.
        if (offset >= bytes_.size()) return 0;
        const size_t n = std::min(capacity, size_t(bytes_.size() - offset));
        std::memcpy(buffer, bytes_.data() + offset, n);
        return n;
    }

  private:
    std::string bytes_;
};

class FileBytes final : public ViewedBytes {
  public:
    explicit FileBytes(ReadOnlyFile file) : file_(std::move(file)) {}
    uint64_t size() const override { return file_.Size(); }
    size_t readAt(uint64_t offset, char* buffer, size_t capacity) const override {
        return file_.ReadSome(offset, buffer, capacity);
    }
    void refreshSize() override { file_.RefreshSize(); }
    bool isAt(const HostPath& path) const override { return file_.IsAt(path.value); }

  private:
    ReadOnlyFile file_;
};

// Position of the first CR or LF in `bytes`, or its size.
size_t FindLineEnd(std::string_view bytes) {
    // Looks at eight bytes at once: XOR with a line end repeated eight times makes each equal byte
    // zero, and subtracting 1 from a zero byte sets its high bit. 0x0A ^ 0x0A is 0, 0 - 1 gives
    // 0xFF, and the masks keep 0x80.
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto hasZero = [](uint64_t w) { return ((w - kOnes) & ~w & kHigh) != 0; };
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        // This only tells that a line end is among these eight bytes; the byte loop below finds
        // which one, and also covers a tail of fewer than eight.
        if (hasZero(word ^ (kOnes * kLF)) || hasZero(word ^ (kOnes * kCR))) break;
    }
    while (i < bytes.size() && bytes[i] != char(kLF) && bytes[i] != char(kCR)) ++i;
    return i;
}

// The bytes the sought text has in the text: UTF-8 when the text is.
std::string SoughtBytes(const std::string& cp437, bool utf8) {
    if (!utf8) return cp437;
    std::string bytes;
    // Bytes from 0x80 up can become several: 0x82 (é) becomes C3 A9. A match in the file can thus
    // be longer than the sought text, so its length must be taken from this result.
    for (const char c : cp437)
        bytes += uint8_t(c) < 0x80 ? std::string(1, c) : Cp437ToUtf8(std::string_view(&c, 1));
    return bytes;
}

}  // namespace

std::unique_ptr<ViewedBytes> BytesInMemory(std::string bytes) {
    return std::make_unique<MemoryBytes>(std::move(bytes));
}

// Reads on through the bytes from a position, a piece at a time, into the
// text's one buffer.
class ViewedText::Walker {
  public:
    Walker(const ViewedBytes& bytes, uint64_t offset, std::string& buffer)
        : bytes_(bytes), buffer_(buffer), start_(offset) {
        buffer_.resize(kWalkPiece);
    }

    uint64_t offset() const { return start_ + pos_; }
    // The bytes from here: at least `want` of them unless the text ends first.
    std::string_view ahead(size_t want = 1) {
        // A refill shifts the buffer, so a view returned earlier must not be used after a call
        // that may refill.
        if (end_ - pos_ < want && !atEnd_) refill();
        return std::string_view(buffer_.data() + pos_, end_ - pos_);
    }
    // Stops at the end of what is buffered, so a caller first asks ahead() for as many bytes as it
    // means to skip.
    void skip(size_t n) { pos_ += std::min(n, end_ - pos_); }
    // On from `offset`, keeping what the buffer holds of it.
    void moveTo(uint64_t offset) {
        // Bytes already passed stay in the buffer until a refill, so going back is often free too:
        // with start_ 1000 and end_ 500, offsets 1000 to 1500 need no new read.
        if (offset >= start_ && offset <= start_ + end_) {
            pos_ = size_t(offset - start_);
            return;
        }
        start_ = offset;
        pos_ = end_ = 0;
        atEnd_ = false;
    }

    // Moves past the line end ahead (CR LF, LF or CR), if there is one.
    void skipLineEnd() {
        // Two bytes, because a CR may be the last one buffered; without the byte after it, a CR LF
        // split between two pieces would count as two line ends.
        const std::string_view here = ahead(2);
        if (here.empty()) return;
        const bool crLf = here[0] == char(kCR) && here.size() > 1 && here[1] == char(kLF);
        skip(crLf ? 2 : 1);
    }
    // Moves to the start of the next line.
    void skipLine() {
        for (std::string_view here = ahead(); !here.empty(); here = ahead()) {
            const size_t end = FindLineEnd(here);
            skip(end);
            // Otherwise the line goes on past the buffer, and the next ahead() fetches more. A
            // last line without a line end leaves the walker at the end of the text.
            if (end < here.size()) return skipLineEnd();
        }
    }

  private:
    void refill() {
        // The unread bytes move to the front and start_ moves with them, so offset() does not
        // change. With pos_ 65000 and end_ 65536, 536 bytes are kept and 65000 can be read after
        // them.
        const size_t kept = end_ - pos_;
        std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
        start_ += pos_;
        pos_ = 0;
        end_ = kept;
        const size_t got = bytes_.readAt(start_ + end_, buffer_.data() + end_, kWalkPiece - end_);
        end_ += got;
        // Only an empty read counts as the end; after a short one, ahead() may ask again.
        atEnd_ = got == 0;
    }

    const ViewedBytes& bytes_;
    std::string& buffer_;
    uint64_t start_;
    size_t pos_ = 0, end_ = 0;
    bool atEnd_ = false;
};

// The indexer is given the size from bytes_, which works because bytes_ is declared before
// indexer_ and so is initialised first.
ViewedText::ViewedText(std::unique_ptr<ViewedBytes> bytes, uint64_t firstBytes)
    : bytes_(std::move(bytes)),
      indexer_(std::make_unique<TextLineIndexer>(bytes_->size())),
      indexPiece_(new char[kIndexPiece]) {
    indexMore(firstBytes);
}

ViewedText::~ViewedText() = default;

bool ViewedText::indexMore(uint64_t bytes) {
    if (indexed_ || !indexer_) return true;
    const bool wasUtf8 = index_.utf8;
    try {
        if (!indexPiece_) indexPiece_.reset(new char[kIndexPiece]);
        // The budget is checked between pieces, so a step may overshoot it: indexMore(1) still
        // takes up to 65536 bytes.
        for (uint64_t fed = 0; fed < bytes && indexedBytes_ < bytes_->size();) {
            const size_t got = bytes_->readAt(indexedBytes_, indexPiece_.get(), kIndexPiece);
            if (got == 0) break;  // cut short since it was opened: the rest is gone
            indexer_->feed(std::string_view(indexPiece_.get(), got));
            indexedBytes_ += got;
            fed += got;
            if (got < kIndexPiece && indexedBytes_ < bytes_->size()) break;  // try again later
        }
        const uint64_t size = bytes_->size();
        // The one-byte read tells a text that has been cut short from a step that merely used up
        // its budget: with nothing left to read, the index is finished even below the recorded
        // size.
        if (indexedBytes_ >= size || bytes_->readAt(indexedBytes_, indexPiece_.get(), 1) == 0) {
            index_ = indexer_->finish();
            indexed_ = true;
            indexPiece_.reset();
        } else {
            indexer_->snapshot(index_);
        }
    } catch (const std::bad_alloc&) {  // an index larger than the host's memory
        // Marked as indexed so that callers stepping until true stop. With the indexer gone,
        // readOnward() does not try to resume either.
        indexError_ = ENOMEM;
        indexer_.reset();
        indexed_ = true;
        indexPiece_.reset();
    }
    // Read as bytes after all: marks counted in UTF-8 cells are wrong now.
    if (index_.utf8 != wasUtf8) columnMarks_.clear();
    return indexed_;
}

ViewedText::Onward ViewedText::readOnward(uint64_t firstBytes) {
    bytes_->refreshSize();
    const uint64_t size = bytes_->size();
    // Compared with the bytes indexed, not with the former size: a text of 100 KB indexed up to 60
    // KB and then cut to 80 KB is not Cut, since every line found so far still lies within it.
    if (size < indexedBytes_) return Onward::Cut;
    if (size == indexedBytes_ || !indexer_) return Onward::Same;
    if (indexed_) {
        // The indexer takes the finished index back to extend it, and indexMore() below publishes
        // it again. indexed_ has to be cleared first, or indexMore() would return at once.
        indexer_->resume(std::move(index_));
        index_ = TextLineIndex{};
        indexed_ = false;
    }
    // The last line's marks and the walk's memory stand: bytes were only
    // added after them.
    indexMore(firstBytes);
    return Onward::Grew;
}

uint64_t ViewedText::estimatedLineCount() const {
    if (indexed_ || indexedBytes_ == 0) return index_.lineCount;
    // 1024 lines in the first 65536 bytes of 655360 give an estimate of 10240. The test above
    // keeps the divisor from being zero, and the maximum below keeps the guess from falling under
    // the lines already counted.
    const long double perByte = (long double)(index_.lineCount) / (long double)(indexedBytes_);
    return std::max(index_.lineCount, uint64_t(perByte * (long double)(bytes_->size())));
}

ViewedText::Opening ViewedText::Open(const HostPath& path, uint64_t firstBytes) {
    Opening opening;
    std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path.value, opening.error);
    if (!file) return opening;
    try {
        opening.text =
            std::make_unique<ViewedText>(std::make_unique<FileBytes>(std::move(*file)), firstBytes);
        // indexMore() catches its own lack of memory and leaves it in indexError(); the handler
        // below is for allocations outside it, such as the objects themselves.
        if (opening.text->indexError() != 0) {
            opening.error = opening.text->indexError();
            opening.text.reset();
        }
    } catch (const std::bad_alloc&) {
        opening.error = ENOMEM;
    }
    return opening;
}

ViewedText::Walker ViewedText::walkerAt(uint64_t line) const {
    LineCheckpoint from = index_.checkpointFor(line);
    if (recent_.line <= line && recent_.line >= from.line) from = recent_;
    Walker walker(*bytes_, from.offset, walkBuffer_);
    for (uint64_t at = from.line; at < line; ++at) walker.skipLine();
    recent_ = {line, walker.offset()};
    return walker;
}

bool ViewedText::readCharacter(Walker& walker, ShownCharacter& shown) const {
    // The mark yields no cell of its own: it is passed together with the first character, and only
    // at offset 0.
    if (index_.byteOrderMark && walker.offset() == 0) {
        walker.ahead(kByteOrderMarkSize);
        walker.skip(kByteOrderMarkSize);
    }
    // Four bytes hold the longest UTF-8 sequence, so a character split between two pieces is still
    // decoded whole.
    const std::string_view here = walker.ahead(4);
    if (here.empty()) return false;
    const auto b = uint8_t(here[0]);
    if (b == kCR || b == kLF) {
        walker.skipLineEnd();
        return false;
    }
    char32_t codePoint = 0;
    const size_t taken = b < 0x80 || !index_.utf8 ? 1 : DecodeUtf8(here, codePoint);
    if (taken <= 1) {  // a byte as it is (a UTF-8 file changed since it was read too)
        walker.skip(1);
        shown.cells[0] = char(b);
        shown.size = 1;
        return true;
    }
    walker.skip(taken);
    shown = ShowCp437Character(codePoint);
    return true;
}

bool ViewedText::showRow(Walker& walker, uint64_t left, uint64_t stop,
                         std::vector<ColumnMark>& marks, std::string& row) const {
    const uint64_t lineStart = walker.offset();
    uint64_t column = 0;
    if (!marks.empty()) {
        // Picks the last mark at or left of the view: with marks at columns 0, 65536 and 131072, a
        // left edge of 100000 starts from 65536. The mark at column 0 ensures there is one before
        // `after`.
        const auto after = std::upper_bound(
            marks.begin(), marks.end(), left,
            [](uint64_t wanted, const ColumnMark& m) { return wanted < m.column; });
        const ColumnMark& from = *std::prev(after);  // the first mark is the line's start
        walker.moveTo(from.offset);
        column = from.column;
    }
    ShownCharacter shown;
    while (column < stop) {
        const uint64_t at = walker.offset();
        // Marks are spaced by bytes, counted from the last one known. A walk begun at an earlier
        // mark therefore adds none until it is past the last, which keeps the list sorted and free
        // of duplicates.
        uint64_t markDue = (marks.empty() ? lineStart : marks.back().offset) + kColumnStep;
        if (at >= markDue) {
            if (marks.empty()) marks.push_back({0, lineStart});
            marks.push_back({column, at});
            markDue = at + kColumnStep;
        }
        if (column < left) {
            // Left of the view, plain bytes are only counted, up to the next mark.
            const std::string_view here = walker.ahead();
            // Ends at the next mark's place so that the mark is not jumped over.
            const size_t most = size_t(std::min<uint64_t>(here.size(), markDue - at));
            size_t plain = 0;
            for (; plain < most; ++plain) {
                const auto b = uint8_t(here[plain]);
                const uint64_t width = b == kTab ? kShownTabWidth : 1;
                // A TAB across the left edge is left to the cell loop below: at column 4 with left
                // 10 it covers 4 to 11, and only the blanks at 10 and 11 are shown.
                if (b == kCR || b == kLF || (b >= 0x80 && index_.utf8) || column + width > left)
                    break;
                column += width;
            }
            if (plain > 0) {
                walker.skip(plain);
                continue;
            }
        }
        if (!readCharacter(walker, shown)) return true;
        const bool tab = shown.size == 1 && shown.cells[0] == char(kTab);
        const int cells = tab ? kShownTabWidth : shown.size;
        for (int i = 0; i < cells; ++i, ++column) {
            if (column >= left && column < stop) row += tab ? ' ' : shown.cells[size_t(i)];
        }
    }
    // The line end may still be ahead, even when the line is exactly `stop` cells wide, so the
    // caller has to move past it.
    return false;
}

bool ViewedText::findMore(Scan& scan, const Sought& sought, uint64_t bytes) const {
    if (scan.found || scan.ended) return true;
    const std::string pattern = SoughtBytes(sought.text, index_.utf8);
    if (pattern.empty()) {
        scan.ended = true;
        return true;
    }
    const TextMatcher matcher(pattern, sought.caseSensitive);
    const size_t m = matcher.length();
    const auto byteAt = [this](uint64_t offset) {
        char c = 0;
        return bytes_->readAt(offset, &c, 1) == 1 ? uint8_t(c) : uint8_t(0);
    };
    // Words are judged by the single bytes on either side of the match, in UTF-8 text too; beyond
    // the end of the text the neighbour reads as 0.
    const auto accept = [&](uint64_t at) {
        return !sought.wholeWords ||
               ((at == 0 || !IsWordChar(byteAt(at - 1))) && !IsWordChar(byteAt(at + m)));
    };
    // A piece and the m - 1 bytes before it, where a match may straddle.
    std::string piece(kSearchPiece + m - 1, '\0');
    uint64_t start = scan.next;
    size_t held = 0;
    for (uint64_t read = 0; read < bytes;) {
        const size_t got = bytes_->readAt(start + held, piece.data() + held, piece.size() - held);
        if (got == 0) {
            scan.ended = true;
            return true;
        }
        held += got;
        read += got;
        matcher.scan(std::string_view(piece.data(), held), 0, [&](size_t offset) {
            if (!accept(start + offset)) return true;
            scan.found = start + offset;
            return false;
        });
        if (scan.found) return true;
        // For a 5-byte pattern, a full buffer of 65540 bytes keeps its last 4 and start moves on
        // by 65536. Those 4 are too few for a whole match, so none is met twice, yet one beginning
        // there is completed by the next read.
        const size_t kept = std::min(held, m - 1);
        std::memmove(piece.data(), piece.data() + held - kept, kept);
        start += held - kept;
        held = kept;
        scan.next = start;  // the kept bytes are looked at again
    }
    return false;
}

std::optional<uint64_t> ViewedText::find(uint64_t from, const Sought& sought) const {
    Scan scan;
    scan.next = from;
    while (!findMore(scan, sought, UINT64_MAX)) {
    }
    return scan.found;
}

uint64_t ViewedText::offsetOfLine(uint64_t line) const {
    return walkerAt(line).offset();
}

ViewedText::Found ViewedText::placeOf(uint64_t offset, const Sought& sought) const {
    const auto after = std::upper_bound(
        index_.checkpoints.begin(), index_.checkpoints.end(), offset,
        [](uint64_t wanted, const LineCheckpoint& c) { return wanted < c.offset; });
    const LineCheckpoint from =
        after == index_.checkpoints.begin() ? LineCheckpoint{} : *std::prev(after);
    Found found{offset, from.line, 0, 0};
    Walker walker(*bytes_, from.offset, walkBuffer_);
    for (uint64_t lineStart = from.offset;; ++found.line) {
        // A file changed in place since it was indexed may hold other line
        // ends: past the lines indexed, the match counts on the last one.
        if (found.line + 1 >= index_.lineCount) break;
        walker.skipLine();
        if (walker.offset() > offset || walker.offset() == lineStart) {
            walker.moveTo(lineStart);
            break;
        }
        lineStart = walker.offset();
    }
    const uint64_t end = offset + SoughtBytes(sought.text, index_.utf8).size();
    ShownCharacter shown;
    for (uint64_t column = 0; walker.offset() < end && readCharacter(walker, shown);) {
        const bool tab = shown.size == 1 && shown.cells[0] == char(kTab);
        const uint64_t cells = tab ? kShownTabWidth : uint64_t(shown.size);
        // Characters ending at or before the match add to its column, later ones to its width. For
        // "bc" after "a" and a TAB, the column is 1 + 8 = 9 and the width 2. A line end stops the
        // count.
        if (walker.offset() <= offset) {
            column += cells;
            found.column = column;
        } else {
            found.width += cells;
        }
    }
    return found;
}

std::string ViewedText::lineAt(uint64_t line) const {
    if (line >= index_.lineCount) return {};
    Walker walker = walkerAt(line);
    std::string text;
    for (ShownCharacter shown; readCharacter(walker, shown);) text += shown.view();
    // The failed read has already passed the line end, so this is where the next line starts.
    recent_ = {line + 1, walker.offset()};
    return text;
}

std::vector<std::string> ViewedText::shownRows(uint64_t first, int count, uint64_t left,
                                               int width) const {
    std::vector<std::string> rows;
    if (first >= index_.lineCount || count <= 0) return rows;
    // The count is limited before it is added, so a large one cannot carry `last` past the indexed
    // lines.
    const uint64_t last = first + std::min<uint64_t>(uint64_t(count), index_.lineCount - first);
    const uint64_t stop = left + uint64_t(std::max(width, 0));
    std::map<uint64_t, std::vector<ColumnMark>> kept;
    Walker walker = walkerAt(first);
    for (uint64_t line = first; line < last; ++line) {
        std::vector<ColumnMark> marks;
        if (const auto known = columnMarks_.find(line); known != columnMarks_.end())
            marks = std::move(known->second);
        std::string row;
        if (!showRow(walker, left, stop, marks, row)) {
            // Past a long line at once when its end is a checkpoint.
            const LineCheckpoint next = index_.checkpointFor(line + 1);
            if (next.line == line + 1) {
                walker.moveTo(next.offset);
            } else {
                walker.skipLine();
            }
        }
        // Only the lines shown by this call keep their marks, which bounds the memory they take;
        // scrolling sideways over the same lines finds them again.
        if (!marks.empty()) kept.emplace(line, std::move(marks));
        rows.push_back(std::move(row));
    }
    columnMarks_ = std::move(kept);
    return rows;
}

}  // namespace vx
