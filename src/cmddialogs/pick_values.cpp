/*
 * Gathers distinct byte strings, then serves them in a case-blind order. A set lives in two
 * phases: insert probes an open-addressing table and appends a new value to the last block, until
 * sort drops the table, walks the blocks to list the offsets and orders that list. Indexing,
 * searching and copying out read order_, which only sort fills, so they need a sorted set. valueAt
 * decodes a value from its offset in both phases and returns a view into the arena, not a copy.
 */
#include "cmddialogs/pick_values.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/cp437.h"

namespace vx {
namespace {

// Offsets are 32 bits: block boundaries sit on multiples of this, and a
// value never spans two blocks.
constexpr uint32_t kBlockBytes = 1u << 20;
// At most 4095 blocks pass this limit, since a 4096th would end at 2^32, one past it. An offset in
// the last of them plus one still fits in 32 bits, which matters because 0 marks a free slot in
// the table.
constexpr uint64_t kArenaLimit = std::numeric_limits<uint32_t>::max();

uint64_t Hash(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, then mixed for the table's low bits
    for (const char c : bytes) h = (h ^ uint8_t(c)) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

// A value's length goes before it, seven bits a byte.
std::size_t LengthPrefixSize(std::size_t length) {
    std::size_t size = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++size;
    }
    return size;
}

// The upper-case table once, not a call per byte of every comparison.
const std::array<uint8_t, 256>& UpperTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) t[std::size_t(c)] = Cp437UpperCase(uint8_t(c));
        return t;
    }();
    return table;
}

// When one text is the start of the other, the shorter comes first. The casts to uint8_t keep
// bytes from 0x80 up from becoming negative indexes where char is signed.
int CompareUpper(std::string_view a, std::string_view b) {
    const std::array<uint8_t, 256>& upper = UpperTable();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t x = upper[uint8_t(a[i])], y = upper[uint8_t(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

// "Paris" and "PARIS" are equal once upper-cased, so the raw bytes decide: 'A' (0x41) is below 'a'
// (0x61) and "PARIS" comes first. Distinct values therefore never tie.
bool PickOrderLess(std::string_view a, std::string_view b) {
    const int upper = CompareUpper(a, b);
    return upper != 0 ? upper < 0 : a < b;
}

void PickValueSet::reserve(std::size_t expected) {
    // A power of two, so that a mask reduces the hash to a slot. For 100 expected values the loop
    // needs 151 slots and stops at 256.
    std::size_t slots = 16;
    while (slots < expected + expected / 2 + 1) slots *= 2;
    if (slots <= table_.size()) return;
    std::vector<uint32_t> old = std::move(table_);
    table_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (const uint32_t entry : old) {
        if (entry == 0) continue;
        std::size_t at = Hash(valueAt(entry - 1)) & mask;
        while (table_[at] != 0) at = (at + 1) & mask;
        table_[at] = entry;
    }
}

void PickValueSet::grow() {
    // Asking for as many values as there are slots doubles the table: 32 slots become 64, since
    // reserve then needs 49.
    reserve(table_.empty() ? 16 : table_.size());
}

bool PickValueSet::insert(std::string_view value) {
    if (!order_.empty()) return false;  // sorted
    // Keeps a third of the slots free, so that the probe below meets a free one and ends. It also
    // makes the first table, before the mask is taken from its size.
    if ((count_ + 1) * 3 > table_.size() * 2) grow();
    const std::size_t mask = table_.size() - 1;
    std::size_t at = Hash(value) & mask;
    for (; table_[at] != 0; at = (at + 1) & mask)
        if (valueAt(table_[at] - 1) == value) return false;
    const std::size_t need = LengthPrefixSize(value.size()) + value.size();
    if (need > kBlockBytes) return false;
    if (blocks_.empty() || blocks_.back().size() + need > kBlockBytes) {
        if (!blocks_.empty()) used_ += kBlockBytes;
        if (used_ + kBlockBytes > kArenaLimit) return false;
        blocks_.emplace_back();
        // With the full capacity taken now, appending never reallocates the block, and views
        // already handed out keep pointing at their bytes.
        blocks_.back().reserve(kBlockBytes);
    }
    std::string& block = blocks_.back();
    const uint32_t offset = uint32_t(used_ + block.size());
    for (std::size_t length = value.size();; length >>= 7) {
        // Low seven bits first, the top bit saying that more follow: 300 is written as AC 02 and
        // read back as 0x2C + (2 << 7).
        block.push_back(char(length < 0x80 ? length : (length & 0x7F) | 0x80));
        if (length < 0x80) break;
    }
    block.append(value);
    table_[at] = offset + 1;
    ++count_;
    return true;
}

std::string_view PickValueSet::valueAt(uint32_t offset) const {
    const std::string& block = blocks_[offset / kBlockBytes];
    std::size_t at = offset % kBlockBytes;
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t byte = uint8_t(block[at++]);
        length |= std::size_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return std::string_view(block).substr(at, length);
}

void PickValueSet::sort() {
    std::vector<uint32_t>().swap(table_);
    // Values share their first bytes often (a field's common prefix): the
    // sort key is four upper-cased bytes after the prefix all values share,
    // beside the offset in one word, so that most comparisons touch no
    // value; values with equal keys are then ordered in full.
    order_.clear();
    order_.reserve(count_);
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const uint64_t base = uint64_t(b) * kBlockBytes;
        for (std::size_t at = 0; at < blocks_[b].size();) {
            const std::string_view value = valueAt(uint32_t(base + at));
            order_.push_back(base + at);
            // The end of this value is where the next one's length prefix begins.
            at = std::size_t(value.data() + value.size() - blocks_[b].data());
        }
    }
    if (order_.empty()) return;
    const std::array<uint8_t, 256>& upper = UpperTable();
    const std::string_view first = (*this)[0];
    std::size_t shared = first.size();
    for (const uint64_t entry : order_) {
        const std::string_view value = valueAt(uint32_t(entry));
        std::size_t n = 0;
        while (n < shared && n < value.size() &&
               upper[uint8_t(value[n])] == upper[uint8_t(first[n])])
            ++n;
        shared = n;
    }
    for (uint64_t& entry : order_) {
        const std::string_view value = valueAt(uint32_t(entry));
        uint64_t key = 0;
        // "Paris" and "Parma" share PAR, so their keys hold IS and MA, filled up with zero bytes.
        // The filling puts a shorter value before a longer one with the same start, or ties with
        // it and leaves the choice to the full comparison.
        for (std::size_t k = 0; k < 4; ++k)
            key = key << 8 | (shared + k < value.size() ? upper[uint8_t(value[shared + k])] : 0);
        entry |= key << 32;
    }
    std::sort(order_.begin(), order_.end());
    const auto fullLess = [this](uint64_t a, uint64_t b) {
        return PickOrderLess(valueAt(uint32_t(a)), valueAt(uint32_t(b)));
    };
    for (auto run = order_.begin(); run != order_.end();) {
        const auto end = std::find_if(run, order_.end(),
                                      [key = *run >> 32](uint64_t e) { return e >> 32 != key; });
        if (end - run > 1) std::sort(run, end, fullLess);
        run = end;
    }
}

std::string_view PickValueSet::operator[](std::size_t index) const {
    return valueAt(uint32_t(order_[index]));
}

// Upper-cased text is the leading criterion of the sort, so the binary search holds and lands on
// the first of several values that differ only in case. Gives size() when all values come before
// the key.
std::size_t PickValueSet::lowerBoundUpper(std::string_view upperKey) const {
    const auto at = std::lower_bound(order_.begin(), order_.end(), upperKey,
                                     [this](uint64_t entry, std::string_view key) {
                                         return CompareUpper(valueAt(uint32_t(entry)), key) < 0;
                                     });
    return std::size_t(at - order_.begin());
}

std::vector<std::string> PickValueSet::strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t k = 0; k < size(); ++k) out.emplace_back((*this)[k]);
    return out;
}

}  // namespace vx
