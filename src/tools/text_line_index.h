// Where the lines of a text file start, for a viewer of files far larger
// than it may hold twice: one pass over the bytes keeps a checkpoint at
// every kCheckpointLines-th line start, or sooner once kCheckpointBytes
// bytes have gone by, so that any line is found by scanning at most that
// far from its checkpoint. CR LF, LF and a lone CR each end a line; a text
// after the last line end is one more line.
//
// The same pass settles the encoding (a text that is valid UTF-8 and holds
// a multi-byte sequence is UTF-8, any other is CP437 read as bytes) and the
// width of the longest line as shown (TAB as 8 blanks, a UTF-8 character as
// its CP437 form).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr uint64_t kCheckpointLines = 128;
inline constexpr uint64_t kCheckpointBytes = 64 * 1024;
inline constexpr int kShownTabWidth = 8;

struct LineCheckpoint {
    uint64_t line = 0;    // 0-based
    uint64_t offset = 0;  // of its first byte
};

struct TextLineIndex {
    uint64_t lineCount = 0;
    uint64_t longestLine = 0;  // in cells, as shown
    bool utf8 = false;
    bool byteOrderMark = false;  // UTF-8 only: the first three bytes are not shown
    // Sorted; the first is line 0 at offset 0.
    std::vector<LineCheckpoint> checkpoints{LineCheckpoint{}};

    // The last checkpoint at or before `line`.
    LineCheckpoint checkpointFor(uint64_t line) const;
};

// Builds the index from the bytes in order, in pieces of any size.
class TextLineIndexer {
  public:
    // `expectedBytes`, when known, lets the checkpoints be reserved once
    // (untouched room costs no memory).
    explicit TextLineIndexer(uint64_t expectedBytes = 0);
    void feed(std::string_view bytes);
    // The index of everything fed so far, as finish() would give it were the
    // text to end here, into `out`, which holds an earlier snapshot of this
    // indexer or is empty: only the checkpoints since then are copied.
    void snapshot(TextLineIndex& out) const;
    // The index of everything fed. The indexer is spent unless resumed.
    TextLineIndex finish();
    // Goes on after finish() with the index it gave, for bytes that came
    // after those fed (a file that grows).
    void resume(TextLineIndex index);

  private:
    void endLine(uint64_t endOffset);
    // The LFs of the eight bytes at `at` (their high bits), which hold no
    // other byte to look at; false when a checkpoint by bytes may fall
    // among them.
    bool takeLineFeeds(uint64_t feeds, size_t at);
    void lookAtHighBytes(std::string_view bytes, size_t& i);
    size_t finishPendingSequence(std::string_view bytes);
    void countUtf8Character(char32_t codePoint);

    TextLineIndex index_;
    uint64_t offset_ = 0;  // of the piece being fed
    uint64_t lineStart_ = 0;
    uint64_t cp437Width_ = 0, utf8Width_ = 0;
    uint64_t longestCp437_ = 0, longestUtf8_ = 0;
    bool afterCr_ = false;
    bool maybeUtf8_ = true, sawMultiByte_ = false;
    // What finish() changed, for resume() to undo.
    struct Finished {
        uint64_t lineCount = 0;
        bool maybeUtf8 = true;
        bool byteOrderMark = false;
        std::optional<LineCheckpoint> dropped;
    } finished_;
    // A UTF-8 sequence cut by the end of a piece.
    std::array<char, 4> pending_{};
    size_t pendingSize_ = 0;
    // Cells of each two-byte character (U+0080-U+07FF), where most of the
    // accented letters of a French text are; a constant table.
    const std::array<uint8_t, 0x800>& twoByteWidths_;
};

}  // namespace vx
