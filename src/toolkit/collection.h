// Collections: an indexed list that grows by a fixed step, and a sorted one
// with a key search. Thin layers over std::vector for the tables whose
// capacity and growth step are part of their description (a command table
// of 30 entries growing by 10, say).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vx {

template <class T>
class Collection {
  public:
    // `limit` entries of room; full, the room grows by `delta` (0: it is
    // fixed, and inserting into a full collection fails).
    explicit Collection(int limit = 10, int delta = 10)
        : limit_(limit > 0 ? limit : 0), delta_(delta > 0 ? delta : 0) {
        items_.reserve(size_t(limit_));
    }
    virtual ~Collection() = default;

    int count() const { return int(items_.size()); }
    bool empty() const { return items_.empty(); }
    int limit() const { return limit_; }
    int delta() const { return delta_; }

    // 0 <= index < count().
    T& at(int index) { return items_[size_t(index)]; }
    const T& at(int index) const { return items_[size_t(index)]; }
    T* get(int index) { return index >= 0 && index < count() ? &items_[size_t(index)] : nullptr; }
    const T* get(int index) const {
        return index >= 0 && index < count() ? &items_[size_t(index)] : nullptr;
    }

    // Appends; returns the new entry's index, or -1 when there is no room.
    virtual int insert(T item) { return atInsert(count(), std::move(item)) ? count() - 1 : -1; }
    // Inserts before `index` (count() appends). False when out of range or full.
    bool atInsert(int index, T item) {
        if (index < 0 || index > count() || !makeRoom()) return false;
        items_.insert(items_.begin() + index, std::move(item));
        return true;
    }
    bool atRemove(int index) {
        if (index < 0 || index >= count()) return false;
        items_.erase(items_.begin() + index);
        return true;
    }
    void clear() { items_.clear(); }

    template <class P>
    int firstThat(P pred) const {
        for (int i = 0; i < count(); ++i)
            if (pred(items_[size_t(i)])) return i;
        return -1;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    bool makeRoom() {
        if (count() < limit_) return true;
        if (delta_ == 0) return false;
        limit_ += delta_;
        items_.reserve(size_t(limit_));
        return true;
    }

    std::vector<T> items_;
    int limit_;
    int delta_;
};

// Kept in the order of compare() on the keys that KeyOf takes from the
// entries; an entry whose key equals one already there is refused unless
// `duplicates` is set (it then goes after them).
template <class T, class Key = T, class KeyOf = std::identity>
class SortedCollection : public Collection<T> {
  public:
    explicit SortedCollection(int limit = 10, int delta = 10, bool duplicates = false)
        : Collection<T>(limit, delta), duplicates(duplicates) {}

    bool duplicates;

    // Negative, 0 or positive as a sorts before, with or after b.
    virtual int compare(const Key& a, const Key& b) const { return a < b ? -1 : (b < a ? 1 : 0); }
    static const Key& keyOf(const T& item) { return KeyOf{}(item); }

    // Binary search: true when an entry has this key (`index` is the first
    // such); otherwise `index` is where it would go.
    bool search(const Key& key, int& index) const {
        int low = 0;
        int high = this->count();
        bool found = false;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            const int c = compare(keyOf(this->at(mid)), key);
            if (c < 0) {
                low = mid + 1;
            } else {
                found = found || c == 0;
                high = mid;
            }
        }
        index = low;
        return found;
    }

    // Returns the index it went to, or -1 (a refused duplicate, or no room).
    int insert(T item) override {
        int index = 0;
        if (search(keyOf(item), index)) {
            if (!duplicates) return -1;
            while (index < this->count() && compare(keyOf(this->at(index)), keyOf(item)) == 0)
                ++index;
        }
        return this->atInsert(index, std::move(item)) ? index : -1;
    }

    // The index of the entry with this key, or -1.
    int indexOf(const Key& key) const {
        int index = 0;
        return search(key, index) ? index : -1;
    }
};

}  // namespace vx
