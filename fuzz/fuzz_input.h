// The fuzzer's bytes read as a stream of choices: past the end every read
// gives zero, so that any input, however short, makes a whole run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx::fuzz {

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view bytes(size_t n) {
        n = std::min(n, size_ - at_);
        const std::string_view out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }
    // What was read since `from` (an offset()).
    size_t offset() const { return at_; }
    std::string_view since(size_t from) const {
        return {reinterpret_cast<const char*>(data_ + from), at_ - from};
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace vx::fuzz
