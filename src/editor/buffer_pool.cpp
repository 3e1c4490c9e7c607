/*
 * Fits one reservation into the pool's shared total.
 */
#include "editor/buffer_pool.h"

namespace vx {

bool BufferPool::Reservation::resize(uint64_t bytes) {
    // 4097 bytes become 8192; near the top the addition would wrap, so it saturates.
    const uint64_t rounded =
        bytes > UINT64_MAX - (kStep - 1) ? UINT64_MAX : (bytes + kStep - 1) / kStep * kStep;
    if (rounded > size_ && rounded - size_ > pool_->available()) return false;
    pool_->reserved_ = pool_->reserved_ - size_ + rounded;
    size_ = rounded;
    return true;
}

}  // namespace vx
