// A doubly linked list whose items carry their own links: the field list of
// a data file, and the help viewer's lists. The list owns its items; its
// count is 16-bit, as the files that fill it count, so an append beyond
// that is refused rather than wrapped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vx {

class LinkedItem {
  public:
    virtual ~LinkedItem() = default;

  private:
    template <class T>
    friend class LinkedItemList;
    LinkedItem* next_ = nullptr;
    LinkedItem* previous_ = nullptr;
};

template <class T>
class LinkedItemList {
  public:
    static constexpr int kMaxCount = 0xFFFF;

    LinkedItemList() = default;
    LinkedItemList(const LinkedItemList&) = delete;
    LinkedItemList& operator=(const LinkedItemList&) = delete;
    LinkedItemList(LinkedItemList&& other) noexcept { swap(other); }
    LinkedItemList& operator=(LinkedItemList&& other) noexcept {
        LinkedItemList taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~LinkedItemList() { Clear(); }

    int Count() const { return count_; }
    T* First() const { return Cast(first_); }
    T* Last() const { return Cast(last_); }
    T* Cursor() const { return Cast(cursor_); }

    // False (the item dropped) when the list already holds kMaxCount items.
    bool Append(std::unique_ptr<T> item) {
        if (!item || count_ >= kMaxCount) return false;
        LinkedItem* link = item.release();
        link->previous_ = last_;
        link->next_ = nullptr;
        (last_ ? last_->next_ : first_) = link;
        last_ = link;
        ++count_;
        return true;
    }

    // Unlinks `item` and hands it back; null when it is not in the list.
    std::unique_ptr<T> Remove(T* item) {
        if (IndexOf(item) < 0) return nullptr;
        LinkedItem* link = item;
        (link->previous_ ? link->previous_->next_ : first_) = link->next_;
        (link->next_ ? link->next_->previous_ : last_) = link->previous_;
        if (cursor_ == link) cursor_ = link->next_;
        link->next_ = link->previous_ = nullptr;
        --count_;
        return std::unique_ptr<T>(item);
    }

    // Item n from 0; null when out of range.
    T* At(int n) const {
        if (n < 0) return nullptr;
        LinkedItem* link = first_;
        while (link && n-- > 0) link = link->next_;
        return Cast(link);
    }

    // -1 when absent.
    int IndexOf(const T* item) const {
        int index = 0;
        for (const LinkedItem* link = first_; link; link = link->next_, ++index)
            if (link == item) return index;
        return -1;
    }

    T* MoveCursorToFirst() { return Cast(cursor_ = first_); }
    T* MoveCursorNext() { return Cast(cursor_ = cursor_ ? cursor_->next_ : nullptr); }
    T* MoveCursorPrevious() { return Cast(cursor_ = cursor_ ? cursor_->previous_ : nullptr); }

    void ForEach(const std::function<void(T&)>& action) const {
        for (LinkedItem* link = first_; link; link = link->next_) action(*Cast(link));
    }

    enum class From { First, Cursor };
    // The first item for which `test` holds, from the first item or from
    // the cursor onwards; null when none does.
    T* FindFirst(const std::function<bool(const T&)>& test, From from = From::First) const {
        for (LinkedItem* link = from == From::First ? first_ : cursor_; link; link = link->next_)
            if (test(*Cast(link))) return Cast(link);
        return nullptr;
    }

    void Clear() {
        while (first_) {
            LinkedItem* next = first_->next_;
            delete first_;
            first_ = next;
        }
        last_ = cursor_ = nullptr;
        count_ = 0;
    }

  private:
    static T* Cast(LinkedItem* link) { return static_cast<T*>(link); }
    void swap(LinkedItemList& other) noexcept {
        std::swap(first_, other.first_);
        std::swap(last_, other.last_);
        std::swap(cursor_, other.cursor_);
        std::swap(count_, other.count_);
    }

    LinkedItem* first_ = nullptr;
    LinkedItem* last_ = nullptr;
    LinkedItem* cursor_ = nullptr;
    int count_ = 0;
};

}  // namespace vx
