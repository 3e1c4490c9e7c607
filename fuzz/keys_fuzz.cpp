// Feeds arbitrary bytes to the key decoder in pieces at made-up times: no
// crash, no read out of bounds, and nothing held back without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the options; the rest is cut into reads whose
    // lengths and gaps come from the bytes themselves.
    vx::KeyDecoder decoder({.escDelayMs = 1 + data[0] % 64, .utf8 = (data[0] & 0x80) == 0});
    std::vector<vx::InputEvent> events;
    int64_t now = 0;
    size_t at = 1;
    while (at < size) {
        const size_t length = std::min<size_t>(size - at, 1 + data[at] % 16);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now,
                     events);
        now += data[at] % 80;
        at += length;
        // A sequence can wait for its end, a paste for its marker; nothing else.
        if (decoder.pendingSize() > (size_t(1) << 20) + 128) std::abort();
        if (const auto deadline = decoder.nextDeadline(); deadline && *deadline < now - 10000)
            std::abort();
        events.clear();
    }
    if (const auto deadline = decoder.nextDeadline()) decoder.expire(*deadline, events);
    decoder.expire(now + 100000, events);
    if (decoder.pendingSize() != 0 || decoder.nextDeadline()) std::abort();
    return 0;
}
