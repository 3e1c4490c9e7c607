// The room that editor texts share. Each editor holds a reservation that
// grows and shrinks in 4 KiB steps; a growth that does not fit is refused
// and leaves the reservation as it was, so the editor can keep its text.
#pragma once

#include <cstdint>

namespace vx {

class BufferPool {
  public:
    static constexpr uint64_t kStep = 4096;
    static constexpr uint64_t kUnlimited = UINT64_MAX;

    explicit BufferPool(uint64_t capacity = kUnlimited) : capacity_(capacity) {}
    uint64_t capacity() const { return capacity_; }
    uint64_t reserved() const { return reserved_; }
    uint64_t available() const { return capacity_ - reserved_; }

    class Reservation {
      public:
        explicit Reservation(BufferPool& pool) : pool_(&pool) {}
        ~Reservation() { pool_->reserved_ -= size_; }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        uint64_t size() const { return size_; }
        // Makes room for `bytes` (rounded up to a step); false, changing
        // nothing, when the pool cannot hold it.
        bool resize(uint64_t bytes);

      private:
        BufferPool* pool_;
        uint64_t size_ = 0;
    };

  private:
    uint64_t capacity_;
    uint64_t reserved_ = 0;
};

// The pool of the current editor environment (editor_environment.h).
BufferPool& EditorBufferPool();

}  // namespace vx
