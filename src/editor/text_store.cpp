/*
 * Keeps the text as small gap-buffer leaves hung in a treap, ordered by position and balanced by
 * priorities. Every node holds the byte and CR totals of its subtree, so positions and line
 * numbers are found by walking down from the root and subtracting what lies to the left. Small
 * edits change one leaf in place; larger ones cut the tree at leaf boundaries with SplitAtBoundary
 * and put it together again with Merge. Code that changes a leaf or a child must refresh the
 * totals from there up to the root, and no leaf is ever left empty.
 */
#include "editor/text_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx {
namespace {

#if defined(__SSE2__)
// Sixteen bytes a step: on files of short lines a byte-at-a-time memchr
// per break is what every row drawn would pay.
int64_t CountBreaks(const char* bytes, size_t length) {
    const __m128i cr = _mm_set1_epi8(char(kCR));
    const __m128i zero = _mm_setzero_si128();
    int64_t count = 0;
    size_t i = 0;
    while (length - i >= 16) {
        // Byte lanes count up to 255 matches before they are summed.
        __m128i lanes = zero;
        // 255 blocks are 4080 bytes; one more could wrap a lane to 0.
        const size_t stop = i + std::min<size_t>((length - i) / 16, 255) * 16;
        for (; i < stop; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            // A match compares to 0xFF, that is -1, so subtracting it adds one to the lane.
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, cr));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
    for (; i < length; ++i) count += uint8_t(bytes[i]) == kCR;
    return count;
}

// Offset just after the n-th CR of the bytes (n >= 1), or nullopt with n
// lowered by the breaks they hold.
std::optional<size_t> OffsetAfterNthBreak(const char* bytes, size_t length, int64_t& n) {
    const __m128i cr = _mm_set1_epi8(char(kCR));
    size_t i = 0;
    for (; length - i >= 16; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const int found =
            __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))));
        // The wanted CR is in this block, so the byte loop below finds it. For n = 3 and blocks
        // with 2 breaks and 1 break, n drops to 1 and the second block ends the loop.
        if (found >= n) break;
        n -= found;
    }
    for (; i < length; ++i)
        if (uint8_t(bytes[i]) == kCR && --n == 0) return i + 1;
    return std::nullopt;
}
#else
int64_t CountBreaks(const char* bytes, size_t length) {
    return std::count(bytes, bytes + length, char(kCR));
}

std::optional<size_t> OffsetAfterNthBreak(const char* bytes, size_t length, int64_t& n) {
    for (size_t i = 0; i < length; ++i)
        if (uint8_t(bytes[i]) == kCR && --n == 0) return i + 1;
    return std::nullopt;
}
#endif

// A small gap buffer; its capacity grows on demand up to kLeafCapacity.
class Leaf {
  public:
    // The text occupies [0, gapStart_) and [gapEnd_, capacity_); offsets count the text without
    // the gap between them.
    uint32_t size() const { return capacity_ - gapLength(); }
    int64_t breaks() const { return breaks_; }

    uint8_t at(uint32_t offset) const {
        return uint8_t(offset < gapStart_ ? data_[offset] : data_[offset + gapLength()]);
    }
    // The text as two contiguous runs, before and after the gap.
    std::string_view front() const { return {data_.get(), gapStart_}; }
    std::string_view back() const { return {data_.get() + gapEnd_, capacity_ - gapEnd_}; }

    void insert(uint32_t offset, std::string_view bytes) {
        assert(size() + bytes.size() <= TextStore::kLeafCapacity);
        if (bytes.empty()) return;
        // Growing comes first: it may replace the buffer, and afterwards the gap is at least as
        // long as bytes. The bytes must not point into this leaf, whose old buffer may be freed
        // here.
        reserve(size() + uint32_t(bytes.size()));
        moveGap(offset);
        std::memcpy(data_.get() + gapStart_, bytes.data(), bytes.size());
        gapStart_ += uint32_t(bytes.size());
        breaks_ += CountBreaks(bytes.data(), bytes.size());
    }
    void erase(uint32_t offset, uint32_t length) {
        moveGap(offset);
        // With the gap moved to offset, the bytes to go start at gapEnd_; they are counted before
        // the gap takes them in. The caller keeps offset + length within size().
        breaks_ -= CountBreaks(data_.get() + gapEnd_, length);
        gapEnd_ += length;
    }
    // Bytes [offset, size()) leave this leaf and are returned.
    std::string takeTail(uint32_t offset) {
        moveGap(offset);
        std::string tail(data_.get() + gapEnd_, capacity_ - gapEnd_);
        breaks_ -= CountBreaks(tail.data(), tail.size());
        gapEnd_ = capacity_;
        return tail;
    }
    int64_t breaksBefore(uint32_t offset) const {
        const std::string_view a = front(), b = back();
        if (offset <= a.size()) return CountBreaks(a.data(), offset);
        return CountBreaks(a.data(), a.size()) + CountBreaks(b.data(), offset - a.size());
    }
    // Offset just after the n-th CR of this leaf (1 <= n <= breaks()).
    uint32_t offsetAfterBreak(int64_t n) const {
        uint32_t base = 0;
        for (std::string_view run : {front(), back()}) {
            if (const auto after = OffsetAfterNthBreak(run.data(), run.size(), n))
                return base + uint32_t(*after);
            base += uint32_t(run.size());
        }
        return size();
    }

  private:
    uint32_t gapLength() const { return gapEnd_ - gapStart_; }
    void reserve(uint32_t needed) {
        if (needed <= capacity_) return;
        // Growing by half spares repeated small inserts a copy each time: a capacity of 100 with
        // 110 needed becomes 150.
        const uint32_t grown = std::min<uint32_t>(TextStore::kLeafCapacity,
                                                  std::max(needed, capacity_ + capacity_ / 2));
        // Not zeroed: every byte is written before it is read.
        std::unique_ptr<char[]> data(new char[grown]);
        const uint32_t after = capacity_ - gapEnd_;
        if (gapStart_ > 0) std::memcpy(data.get(), data_.get(), gapStart_);
        // The part after the gap goes to the end of the new buffer, so the gap takes in all the
        // added room.
        if (after > 0) std::memcpy(data.get() + grown - after, data_.get() + gapEnd_, after);
        data_ = std::move(data);
        gapEnd_ = grown - after;
        capacity_ = grown;
    }
    void moveGap(uint32_t offset) {
        char* d = data_.get();
        if (offset < gapStart_) {
            const uint32_t n = gapStart_ - offset;
            // The bytes between the new and the old gap cross to its other side; the two ranges
            // may overlap, hence memmove. With the gap at [5, 8) and offset 2, bytes 2 to 4 move
            // to 5 to 7 and the gap becomes [2, 5).
            std::memmove(d + gapEnd_ - n, d + offset, n);
            gapStart_ -= n;
            gapEnd_ -= n;
        } else if (offset > gapStart_) {
            const uint32_t n = offset - gapStart_;
            std::memmove(d + gapStart_, d + gapEnd_, n);
            gapStart_ += n;
            gapEnd_ += n;
        }
    }

    std::unique_ptr<char[]> data_;
    uint32_t capacity_ = 0;
    uint32_t gapStart_ = 0;
    uint32_t gapEnd_ = 0;
    int64_t breaks_ = 0;
};

// Priorities come from a fixed generator: the tree's balance never depends
// on the text.
uint32_t NextPriority() {
    static uint64_t state = 0x9E3779B97F4A7C15ull;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return uint32_t(state >> 32);
}

}  // namespace

// A treap node: one leaf, and the totals of its subtree.
struct TextStore::Node {
    Leaf leaf;
    uint32_t priority = NextPriority();
    std::unique_ptr<Node> left, right;
    TextPos bytes = 0;
    int64_t breaks = 0;

    // Reads the children's stored totals, so those must be right already: update from the bottom
    // up.
    void update() {
        bytes = leaf.size() + (left ? left->bytes : 0) + (right ? right->bytes : 0);
        breaks = leaf.breaks() + (left ? left->breaks : 0) + (right ? right->breaks : 0);
    }
};

namespace {

using Node = TextStore::Node;
using NodePtr = std::unique_ptr<Node>;

TextPos BytesOf(const NodePtr& node) {
    return node ? node->bytes : 0;
}
int64_t BreaksOf(const NodePtr& node) {
    return node ? node->breaks : 0;
}

// Joins two trees where the whole of a comes before the whole of b in the text. The root with the
// higher priority stays on top and the other tree goes into its inner side, which keeps both the
// text order and the heap order; at equal priority a wins. Totals are refreshed as the recursion
// returns.
NodePtr Merge(NodePtr a, NodePtr b) {
    if (!a) return b;
    if (!b) return a;
    if (a->priority >= b->priority) {
        a->right = Merge(std::move(a->right), std::move(b));
        a->update();
        return a;
    }
    b->left = Merge(std::move(a), std::move(b->left));
    b->update();
    return b;
}

// Splits at `pos`, which must fall on a leaf boundary.
std::pair<NodePtr, NodePtr> SplitAtBoundary(NodePtr node, TextPos pos) {
    if (!node) return {};
    const TextPos leftBytes = BytesOf(node->left);
    // Here the node and its right side belong to the second part; what the left subtree holds from
    // pos on becomes the node's new left child.
    if (pos <= leftBytes) {
        auto [a, b] = SplitAtBoundary(std::move(node->left), pos);
        node->left = std::move(b);
        node->update();
        return {std::move(a), std::move(node)};
    }
    // A pos inside this leaf cannot be split here; CutAt has to run first.
    assert(pos >= leftBytes + node->leaf.size());
    auto [a, b] = SplitAtBoundary(std::move(node->right), pos - leftBytes - node->leaf.size());
    node->right = std::move(a);
    node->update();
    return {std::move(node), std::move(b)};
}

NodePtr LeafNode(std::string_view bytes) {
    auto node = std::make_unique<Node>();
    node->leaf.insert(0, bytes);
    node->update();
    return node;
}

// Leaves of at most kLeafFill bytes holding `bytes`, as one tree.
NodePtr BuildTree(std::string_view bytes) {
    NodePtr tree;
    while (!bytes.empty()) {
        const size_t take = std::min<size_t>(bytes.size(), TextStore::kLeafFill);
        tree = Merge(std::move(tree), LeafNode(bytes.substr(0, take)));
        bytes.remove_prefix(take);
    }
    return tree;
}

// Finds the leaf holding `pos` (the last leaf for the text's end) and
// applies `edit(leaf, offset)`, refreshing the totals on the way back.
// Returns false, changing nothing, when `edit` declines.
template <class Edit>
bool EditLeafAt(Node* node, TextPos pos, const Edit& edit) {
    // The node must not be null. A pos between two leaves belongs to the later one, at offset 0;
    // only the text's end gives an offset equal to the leaf's size.
    const TextPos leftBytes = BytesOf(node->left);
    const TextPos leafEnd = leftBytes + node->leaf.size();
    bool done;
    if (pos < leftBytes) {
        done = EditLeafAt(node->left.get(), pos, edit);
    } else if (pos < leafEnd || BytesOf(node->right) == 0) {
        done = edit(node->leaf, uint32_t(pos - leftBytes));
    } else {
        done = EditLeafAt(node->right.get(), pos - leafEnd, edit);
    }
    if (done) node->update();
    return done;
}

// Makes `pos` a leaf boundary: a leaf holding it inside gives its tail to
// a new leaf just after it.
void CutAt(NodePtr& root, TextPos pos) {
    if (!root) return;
    std::string tail;
    const bool inside = EditLeafAt(root.get(), pos, [&](Leaf& leaf, uint32_t offset) {
        // Offset 0 is a boundary already, and an offset equal to the size is the text's end;
        // declining also avoids making an empty leaf.
        if (offset == 0 || offset >= leaf.size()) return false;
        tail = leaf.takeTail(offset);
        return true;
    });
    if (!inside) return;
    // The tail has left the totals, so pos is now the exact end of the shortened leaf.
    auto [before, after] = SplitAtBoundary(std::move(root), pos);
    root = Merge(Merge(std::move(before), LeafNode(tail)), std::move(after));
}

// Takes the first leaf out of `tree` into `first`.
NodePtr DetachFirst(NodePtr tree, NodePtr& first) {
    // Needs a non-null tree. It follows the left children to the first leaf, whose right subtree
    // takes its place; update then leaves first with the totals of its own leaf alone.
    if (!tree->left) {
        NodePtr rest = std::move(tree->right);
        first = std::move(tree);
        first->update();
        return rest;
    }
    tree->left = DetachFirst(std::move(tree->left), first);
    tree->update();
    return tree;
}

template <class Visit>
bool VisitForward(const Node* node, TextPos base, TextPos from, const Visit& visit) {
    if (!node) return true;
    const TextPos leftBytes = BytesOf(node->left);
    const TextPos leafStart = base + leftBytes;
    const TextPos leafEnd = leafStart + node->leaf.size();
    // Here base is the position of this subtree's first byte. The left subtree is skipped when
    // from lies at or after this leaf's start, and a false from visit ends the walk through every
    // level.
    if (from < leafStart && !VisitForward(node->left.get(), base, from, visit)) return false;
    if (from < leafEnd) {
        TextPos runStart = leafStart;
        for (std::string_view run : {node->leaf.front(), node->leaf.back()}) {
            const TextPos runEnd = runStart + TextPos(run.size());
            if (from < runEnd && !run.empty()) {
                const TextPos skip = std::max<TextPos>(0, from - runStart);
                if (!visit(run.substr(size_t(skip)), runStart + skip)) return false;
            }
            runStart = runEnd;
        }
    }
    return VisitForward(node->right.get(), leafEnd, from, visit);
}

template <class Visit>
bool VisitBackward(const Node* node, TextPos base, TextPos to, const Visit& visit) {
    if (!node) return true;
    const TextPos leafStart = base + BytesOf(node->left);
    const TextPos leafEnd = leafStart + node->leaf.size();
    if (to > leafEnd && !VisitBackward(node->right.get(), leafEnd, to, visit)) return false;
    if (to > leafStart) {
        const std::string_view runs[2] = {node->leaf.front(), node->leaf.back()};
        TextPos runEnd = leafEnd;
        // The back run comes first, and to cuts the end of a run, not its start: for a run of 10
        // bytes at 100 and to = 104, the visitor gets four bytes and the position 100.
        for (int i = 1; i >= 0; --i) {
            const std::string_view run = runs[i];
            const TextPos runStart = runEnd - TextPos(run.size());
            if (to > runStart && !run.empty()) {
                const TextPos keep = std::min<TextPos>(TextPos(run.size()), to - runStart);
                if (!visit(run.substr(0, size_t(keep)), runStart)) return false;
            }
            runEnd = runStart;
        }
    }
    return VisitBackward(node->left.get(), base, to, visit);
}

// Frees a tree without recursion, however deep it is.
void FreeTree(NodePtr tree) {
    while (tree) {
        // Turning the left child up over the node moves one node at a time onto the right-hand
        // chain. A node without a left child is deleted after its right link is taken, so its
        // destructor finds no children.
        if (tree->left) {
            NodePtr left = std::move(tree->left);
            tree->left = std::move(left->right);
            left->right = std::move(tree);
            tree = std::move(left);
        } else {
            tree = std::move(tree->right);
        }
    }
}

size_t CountLeaves(const Node* node) {
    return node ? 1 + CountLeaves(node->left.get()) + CountLeaves(node->right.get()) : 0;
}

}  // namespace

TextStore::TextStore() = default;
TextStore::~TextStore() {
    // Leaving this to root_ would free the nodes by recursion through their children.
    clear();
}
TextStore::TextStore(TextStore&&) noexcept = default;
TextStore& TextStore::operator=(TextStore&&) noexcept = default;

TextPos TextStore::size() const {
    return BytesOf(root_);
}
int64_t TextStore::lineBreaks() const {
    return BreaksOf(root_);
}
size_t TextStore::leafCount() const {
    return CountLeaves(root_.get());
}

uint8_t TextStore::at(TextPos pos) const {
    const Node* node = root_.get();
    while (node) {
        const TextPos leftBytes = BytesOf(node->left);
        if (pos < leftBytes) {
            node = node->left.get();
        } else if (pos - leftBytes < node->leaf.size()) {
            return node->leaf.at(uint32_t(pos - leftBytes));
        } else {
            pos -= leftBytes + node->leaf.size();
            node = node->right.get();
        }
    }
    // A position outside the text gives 0, the same as a zero byte in it; callers that must tell
    // them apart check the range first.
    return 0;
}

std::string TextStore::copy(TextPos pos, TextPos length) const {
    std::string out;
    pos = std::clamp<TextPos>(pos, 0, size());
    // Clamped after pos, so that size() - pos is not negative and the visitor's size_t arithmetic
    // stays in range.
    length = std::clamp<TextPos>(length, 0, size() - pos);
    out.reserve(size_t(length));
    forEachSpan(pos, [&](std::string_view span, TextPos) {
        const size_t take = std::min<size_t>(span.size(), size_t(length) - out.size());
        out.append(span.substr(0, take));
        return out.size() < size_t(length);
    });
    return out;
}

void TextStore::insert(TextPos pos, std::string_view bytes) {
    if (bytes.empty()) return;
    assert(pos >= 0 && pos <= size());
    // An insert that fits goes into the leaf at pos without touching the tree's shape. An empty
    // store or an oversized insert goes straight to the cut below, where null trees are accepted
    // too.
    if (bytes.size() <= kLeafCapacity && root_ &&
        EditLeafAt(root_.get(), pos, [&](Leaf& leaf, uint32_t offset) {
            if (leaf.size() + bytes.size() > kLeafCapacity) return false;
            leaf.insert(offset, bytes);
            return true;
        }))
        return;
    // The leaf is full: new leaves go between its two halves.
    CutAt(root_, pos);
    auto [before, after] = SplitAtBoundary(std::move(root_), pos);
    root_ = Merge(Merge(std::move(before), BuildTree(bytes)), std::move(after));
}

void TextStore::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const TextPos end = size();
        size_t room = 0;
        if (root_) {
            EditLeafAt(root_.get(), end, [&](Leaf& leaf, uint32_t offset) {
                // The last leaf is filled to kLeafFill, not to kLeafCapacity. When it has no room
                // left, or the store is empty, room stays 0 and a new leaf is started below.
                if (offset != leaf.size() || leaf.size() >= kLeafFill) return false;
                room = std::min<size_t>(kLeafFill - leaf.size(), bytes.size());
                leaf.insert(offset, bytes.substr(0, room));
                return true;
            });
        }
        if (room == 0) {
            room = std::min<size_t>(kLeafFill, bytes.size());
            root_ = Merge(std::move(root_), LeafNode(bytes.substr(0, room)));
        }
        bytes.remove_prefix(room);
    }
}

void TextStore::erase(TextPos pos, TextPos length) {
    pos = std::clamp<TextPos>(pos, 0, size());
    length = std::clamp<TextPos>(length, 0, size() - pos);
    if (length == 0) return;
    // The in-place path must leave at least one byte in the leaf. The root is not null here,
    // because an empty store has clamped length to 0.
    if (EditLeafAt(root_.get(), pos, [&](Leaf& leaf, uint32_t offset) {
            if (offset == 0 && length >= leaf.size()) return false;  // the leaf goes
            if (offset + length > leaf.size()) return false;
            leaf.erase(offset, uint32_t(length));
            return true;
        }))
        return;
    // Across leaves, or a whole leaf: cut at both ends, drop what lies between.
    CutAt(root_, pos + length);
    CutAt(root_, pos);
    auto [before, rest] = SplitAtBoundary(std::move(root_), pos);
    auto [dropped, after] = SplitAtBoundary(std::move(rest), length);
    FreeTree(std::move(dropped));
    // Two small leaves meeting at the cut become one, so that repeated
    // deletions do not leave the tree full of crumbs.
    if (before && after) {
        NodePtr first;
        NodePtr restAfter = DetachFirst(std::move(after), first);
        const TextPos end = before->bytes;
        const bool joined = EditLeafAt(before.get(), end, [&](Leaf& leaf, uint32_t offset) {
            if (leaf.size() + first->leaf.size() > kLeafFill / 2) return false;
            // The detached leaf holds two runs around its gap, copied here in text order; once
            // joined, its node is freed at the end of this block.
            leaf.insert(offset, first->leaf.front());
            leaf.insert(offset + uint32_t(first->leaf.front().size()), first->leaf.back());
            return true;
        });
        after = joined ? std::move(restAfter) : Merge(std::move(first), std::move(restAfter));
    }
    root_ = Merge(std::move(before), std::move(after));
}

void TextStore::clear() {
    FreeTree(std::move(root_));
}

int64_t TextStore::breaksBefore(TextPos pos) const {
    int64_t count = 0;
    const Node* node = root_.get();
    while (node) {
        const TextPos leftBytes = BytesOf(node->left);
        // Counts the CRs before pos, not one at pos: with 100 bytes and 4 breaks on the left, pos
        // 120 gives 4 plus the breaks in the first 20 bytes that follow. A pos beyond the end
        // counts them all.
        if (pos <= leftBytes) {
            node = node->left.get();
            continue;
        }
        count += BreaksOf(node->left);
        pos -= leftBytes;
        if (pos <= node->leaf.size()) return count + node->leaf.breaksBefore(uint32_t(pos));
        count += node->leaf.breaks();
        pos -= node->leaf.size();
        node = node->right.get();
    }
    return count;
}

TextPos TextStore::positionAfterBreak(int64_t n) const {
    if (n <= 0) return 0;
    if (n > lineBreaks()) return size();
    TextPos base = 0;
    const Node* node = root_.get();
    while (node) {
        const int64_t leftBreaks = BreaksOf(node->left);
        // Equality goes left because the last break of the left subtree lies there. With 4 breaks
        // on the left, n = 6 asks this leaf for its second.
        if (n <= leftBreaks) {
            node = node->left.get();
            continue;
        }
        n -= leftBreaks;
        base += BytesOf(node->left);
        if (n <= node->leaf.breaks()) return base + node->leaf.offsetAfterBreak(n);
        n -= node->leaf.breaks();
        base += node->leaf.size();
        node = node->right.get();
    }
    return size();
}

// The spans point into the leaves, so visit must not change the store.
void TextStore::forEachSpan(TextPos from, const SpanVisitor& visit) const {
    VisitForward(root_.get(), 0, std::max<TextPos>(from, 0), visit);
}

void TextStore::forEachSpanBackward(TextPos to, const SpanVisitor& visit) const {
    VisitBackward(root_.get(), 0, std::min(to, size()), visit);
}

TextPos TextStore::nextBreak(TextPos from) const {
    TextPos found = size();
    VisitForward(root_.get(), 0, std::max<TextPos>(from, 0),
                 [&](std::string_view span, TextPos start) {
                     if (const void* cr = std::memchr(span.data(), kCR, span.size())) {
                         // The position is that of the CR itself; without one the result stays at
                         // size().
                         found = start + (static_cast<const char*>(cr) - span.data());
                         return false;
                     }
                     return true;
                 });
    return found;
}

TextPos TextStore::positionAfterBreakBefore(TextPos to) const {
    TextPos found = 0;
    VisitBackward(root_.get(), 0, std::min(to, size()), [&](std::string_view span, TextPos start) {
        if (const void* cr = ::memrchr(span.data(), kCR, span.size())) {
            // In ab, CR, cd, both 5 and 3 give 3, as a CR just before to counts; 2 gives 0.
            found = start + (static_cast<const char*>(cr) - span.data()) + 1;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace vx
