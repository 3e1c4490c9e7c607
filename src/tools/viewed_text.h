// A text opened for viewing: its line index and its bytes, which stay in
// the file and are read a few lines at a time, so that a file of any size
// costs only its index. Lines come out as CP437 cells, decoded from UTF-8
// when the text is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/print_service.h"
#include "platform/cp437_nearest.h"
#include "platform/path_resolver.h"
#include "tools/text_line_index.h"

namespace vx {

// Random access to the bytes of a text.
struct ViewedBytes {
    virtual ~ViewedBytes() = default;
    virtual uint64_t size() const = 0;
    // Up to `capacity` bytes at `offset`: fewer at the end, none past it or
    // when the read fails (a file cut short since it was opened).
    virtual size_t readAt(uint64_t offset, char* buffer, size_t capacity) const = 0;
    // Takes the size anew, for bytes that may have grown or been cut.
    virtual void refreshSize() {}
    // Whether `path` still names these bytes (not another file put there).
    virtual bool isAt(const HostPath& path) const {
        (void)path;
        return true;
    }
};

std::unique_ptr<ViewedBytes> BytesInMemory(std::string bytes);

// The index is made in one pass over the bytes, which may be taken in
// steps: the lines indexed so far can be shown at once, and the text after
// the last line end read so far counts as a line until the pass goes on.
class ViewedText final : public PrintableLines {
  public:
    // Indexes at least `firstBytes` of the bytes (all of them by default).
    explicit ViewedText(std::unique_ptr<ViewedBytes> bytes, uint64_t firstBytes = UINT64_MAX);
    ~ViewedText() override;

    struct Opening;
    // A regular file only, never waiting on it, indexed as far as
    // `firstBytes`. errno on failure: ENOENT, EACCES ..., EISDIR for a
    // directory, EINVAL for what is not a regular file, ENOMEM when its
    // index does not fit.
    static Opening Open(const HostPath& path, uint64_t firstBytes = UINT64_MAX);

    // The index of the bytes indexed so far.
    const TextLineIndex& index() const { return index_; }
    // Indexes about `bytes` more; true once the whole text is indexed (or
    // the index could go no further: indexError() says why).
    bool indexMore(uint64_t bytes);
    bool indexed() const { return indexed_; }
    uint64_t indexedBytes() const { return indexedBytes_; }
    // ENOMEM when the index stopped short for want of memory.
    int indexError() const { return indexError_; }
    // The line count, or while indexing one guessed from the lines so far.
    uint64_t estimatedLineCount() const;

    // How the bytes went on since they were last looked at.
    enum class Onward { Same, Grew, Cut };
    // Takes the bytes written after the end of the text (a followed file)
    // and indexes them as far as `firstBytes` (indexMore() goes on), or
    // says that the text was cut short of what was indexed and must be
    // read again.
    Onward readOnward(uint64_t firstBytes = UINT64_MAX);
    bool isAt(const HostPath& path) const { return bytes_->isAt(path); }

    // What a search looks for: CP437 text, not empty, as the find dialog
    // gives it.
    struct Sought {
        std::string text;
        bool caseSensitive = false;
        bool wholeWords = false;
    };
    // A match as shown: its line, and its first cell and cells in that line.
    struct Found {
        uint64_t offset = 0;  // of its first byte
        uint64_t line = 0;
        uint64_t column = 0;
        uint64_t width = 0;
    };
    // A search under way: where it goes on, and what it found.
    struct Scan {
        uint64_t next = 0;
        std::optional<uint64_t> found;  // the byte offset of the match
        bool ended = false;             // the end of the bytes, no match
    };
    // Reads on about `bytes` more from `scan.next`, a piece at a time,
    // indexed or not; true once a match is found or the bytes end.
    bool findMore(Scan& scan, const Sought& sought, uint64_t bytes) const;
    // The byte offset of the first match at or after byte `from`.
    std::optional<uint64_t> find(uint64_t from, const Sought& sought) const;
    // Where the match at `offset` shows; the bytes up to there are indexed.
    Found placeOf(uint64_t offset, const Sought& sought) const;
    // The first byte of an indexed line.
    uint64_t offsetOfLine(uint64_t line) const;

    // --- PrintableLines: whole lines, TAB kept ---
    uint64_t lineCount() const override { return index_.lineCount; }
    std::string lineAt(uint64_t line) const override;

    // The cells of `count` lines from `first` (fewer at the end), each the
    // columns [left, left + width) of the line as shown, TAB as 8 blanks;
    // a row is shorter when its line is.
    std::vector<std::string> shownRows(uint64_t first, int count, uint64_t left, int width) const;

  private:
    class Walker;
    // Where a cell of a long line starts, so that a row far to the right is
    // read from near there, not from the line's start.
    struct ColumnMark {
        uint64_t column = 0;
        uint64_t offset = 0;
    };
    // A walker at the start of `line` (or at the end of the text).
    Walker walkerAt(uint64_t line) const;
    // The cells of the character ahead, a TAB as itself; false at the end of
    // the line (the walker then past its line end) or of the text.
    bool readCharacter(Walker& walker, ShownCharacter& shown) const;
    // Appends the cells [left, stop) of the line starting at the walker to
    // `row`, from the nearest of `marks` (whose first is the line's start;
    // the walk adds marks every 64 KB past the last). True when the walker
    // went past the line's end; false when it stopped inside the line.
    bool showRow(Walker& walker, uint64_t left, uint64_t stop, std::vector<ColumnMark>& marks,
                 std::string& row) const;

    std::unique_ptr<ViewedBytes> bytes_;
    TextLineIndex index_;
    // The pass, and how far it has read; kept once done, for bytes that
    // come later.
    std::unique_ptr<TextLineIndexer> indexer_;
    bool indexed_ = false;
    std::unique_ptr<char[]> indexPiece_;
    uint64_t indexedBytes_ = 0;
    int indexError_ = 0;
    // The latest line start found: the next line is read on from there,
    // so that printing line after line never scans from checkpoints.
    mutable LineCheckpoint recent_;
    // The walkers' one buffer: a walker lives within one call.
    mutable std::string walkBuffer_;
    // The marks of the long lines last shown.
    mutable std::map<uint64_t, std::vector<ColumnMark>> columnMarks_;
};

struct ViewedText::Opening {
    int error = 0;
    std::unique_ptr<ViewedText> text;
};

}  // namespace vx
