// The distinct values of a pick list, each held once: their bytes follow
// one another in one arena, each behind its length. Gathering looks a new
// value up in a table of arena offsets reserved for the expected count (no
// copy per record, no rehash); sorting orders offsets in the pick list's
// order (case-blind in CP437, bytes as tie-break, so that type-ahead finds
// lower-case values too), comparing the bytes in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class PickValueSet {
  public:
    // Sizes the table for this many inserts.
    void reserve(std::size_t expected);
    // Adds the value unless it is already held; false when it is not added
    // (held already, or the arena is full at 4 GiB).
    bool insert(std::string_view value);
    // Puts the values in the pick list's order and frees the table: insert
    // is no longer possible.
    void sort();

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // In the pick list's order (sorted sets only).
    std::string_view operator[](std::size_t index) const;
    // The first index whose value is not before `key` in the pick list's
    // order of upper-cased text (sorted sets only).
    std::size_t lowerBoundUpper(std::string_view upperKey) const;

    std::vector<std::string> strings() const;

  private:
    std::string_view valueAt(uint32_t offset) const;
    void grow();

    std::vector<std::string> blocks_;  // the arena, in blocks that never move
    // Once sorted: a sort key in the high half, the arena offset in the low.
    std::vector<uint64_t> order_;
    std::vector<uint32_t> table_;  // offset + 1 of a value; 0: free
    std::size_t count_ = 0;
    uint64_t used_ = 0;  // arena bytes in all blocks before the last one
};

// Less in the pick list's order.
bool PickOrderLess(std::string_view a, std::string_view b);

}  // namespace vx
