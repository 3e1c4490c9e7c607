// What a view waits for beside the input, without a busy loop: a
// descriptor that becomes readable (a followed file's news) or, where it
// has none, a time of its own. The program sleeps until either, or input.
#pragma once

#include <cstdint>
#include <optional>

namespace vx {

class OutsideWatch {
  public:
    virtual ~OutsideWatch() = default;
    // -1 for none.
    virtual int watchedDescriptor() const = 0;
    // When to be called without news, on the program's clock; nullopt for
    // never.
    virtual std::optional<uint64_t> nextLook() const = 0;
    // The descriptor is readable, or the time came.
    virtual void lookNow() = 0;
};

}  // namespace vx
