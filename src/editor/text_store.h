// The editor's text: bytes in code page 437, held in a balanced tree of
// leaves. Each leaf is a small gap buffer of at most kLeafCapacity bytes;
// every node also counts the bytes and the line breaks (CR bytes) of its
// subtree, so that an edit, a position's line and a line's position all
// cost O(log n) plus a scan of one leaf, whatever the text's size.
// Positions, lengths and line numbers are 64-bit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vx {

using TextPos = int64_t;

inline constexpr uint8_t kCR = 13;
inline constexpr uint8_t kLF = 10;

class TextStore {
  public:
    // A leaf never holds more; loading fills leaves to kLeafFill so that
    // typing rarely splits one.
    static constexpr uint32_t kLeafCapacity = 64 * 1024;
    static constexpr uint32_t kLeafFill = 60 * 1024;

    TextStore();
    ~TextStore();
    TextStore(TextStore&&) noexcept;
    TextStore& operator=(TextStore&&) noexcept;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    TextPos size() const;
    bool empty() const { return size() == 0; }
    // Number of CR bytes in the whole text.
    int64_t lineBreaks() const;

    // The byte at 0 <= pos < size().
    uint8_t at(TextPos pos) const;
    // Bytes [pos, pos + length), clamped to the text.
    std::string copy(TextPos pos, TextPos length) const;

    // 0 <= pos <= size(); the caller enforces any size limit.
    void insert(TextPos pos, std::string_view bytes);
    // Adds bytes at the end, filling leaves to kLeafFill (the loader's path).
    void append(std::string_view bytes);
    void erase(TextPos pos, TextPos length);
    void clear();

    // CR bytes in [0, pos).
    int64_t breaksBefore(TextPos pos) const;
    // The position just after the n-th CR (n >= 1); 0 for n <= 0; size()
    // when the text has fewer breaks.
    TextPos positionAfterBreak(int64_t n) const;
    // The first CR at or after `from`, or size(): a search as long as the
    // line, where counting breaks would scan the leaf from its start.
    TextPos nextBreak(TextPos from) const;
    // Just after the last CR before `to`, or 0.
    TextPos positionAfterBreakBefore(TextPos to) const;

    // Calls `visit` with the text from `from` to the end, one contiguous
    // span at a time, in order, until it returns false.
    using SpanVisitor = std::function<bool(std::string_view span, TextPos spanStart)>;
    void forEachSpan(TextPos from, const SpanVisitor& visit) const;
    // The same from `to` back to the start: spans in reverse order, each
    // ending where the previous one began.
    void forEachSpanBackward(TextPos to, const SpanVisitor& visit) const;

    // Number of leaves (tests and benchmarks look at the tree's shape).
    size_t leafCount() const;

    struct Node;

  private:
    std::unique_ptr<Node> root_;
};

}  // namespace vx
