// Turns the bytes a terminal sends into input events. A pure state machine
// of bytes and time: it does no I/O and reads no clock, so that tests can
// drive it at the Esc timeout edge and a fuzzer can feed it anything.
//
// Understood: xterm and Linux console keys (CSI, SS3, application cursor
// mode, CSI ~ with modifiers, modifyOtherKeys CSI 27;mod;code~, CSI u), the
// Esc prefix for Alt, the Esc+digit (F1..F10) and Esc+letter (Alt+letter)
// fallbacks, SGR mouse reports (1006, and the older X10 form), bracketed
// paste, UTF-8 or single-byte typed characters. Anything else is dropped
// without losing the keys that follow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_event.h"

namespace vx {

struct KeyDecoderOptions {
    int escDelayMs = 250;  // VELKORIX_ESCDELAY
    bool utf8 = true;      // typed bytes are UTF-8; otherwise each byte is a CP437 code
};

class KeyDecoder {
  public:
    explicit KeyDecoder(KeyDecoderOptions options = {}) : options_(options) {}

    // Decodes `bytes` that arrived at `nowMs` (any monotonic clock in ms).
    // A pending Esc whose time ran out before `nowMs` is delivered first.
    void feed(std::string_view bytes, int64_t nowMs, std::vector<InputEvent>& out);

    // Lets time pass without input: at or after the deadline a lone Esc is
    // delivered and a stale partial sequence is dropped.
    void expire(int64_t nowMs, std::vector<InputEvent>& out);

    // When expire() next has something to do; nullopt when nothing waits.
    std::optional<int64_t> nextDeadline() const;

    // Number of typed characters dropped since the last call because code
    // page 437 has no code for them (the driver beeps).
    int takeUnmappedCount();

    // Bytes held back while a sequence or a paste is incomplete.
    size_t pendingSize() const { return pending_.size() + paste_.size(); }

  private:
    enum class Parse { Done, Incomplete };
    void decodePending(std::vector<InputEvent>& out);
    // Each decodes the front of pending_ from `at`; on Done, *used is the
    // number of bytes taken (possibly without an event).
    Parse decodeOne(size_t at, size_t* used, std::vector<InputEvent>& out);
    Parse decodeEscape(size_t at, size_t* used, std::vector<InputEvent>& out);
    Parse decodeCsi(size_t at, size_t* used, uint8_t extraMods, std::vector<InputEvent>& out);
    Parse decodeSs3(size_t at, size_t* used, uint8_t extraMods, std::vector<InputEvent>& out);
    Parse decodeCharacter(size_t at, size_t* used, uint8_t mods, std::vector<InputEvent>& out);
    Parse decodeX10Mouse(size_t at, size_t* used, std::vector<InputEvent>& out);
    void pushMouse(int code, int x, int y, bool release, std::vector<InputEvent>& out);
    void pushCharacter(char32_t codePoint, uint8_t mods, std::vector<InputEvent>& out);
    // Moves pasted bytes from `at` on; returns where decoding goes on.
    size_t collectPaste(size_t at, std::vector<InputEvent>& out);
    void finishPaste(std::vector<InputEvent>& out);

    KeyDecoderOptions options_;
    std::string pending_;
    int64_t pendingSince_ = 0;  // arrival of the oldest pending byte
    int64_t now_ = 0;
    bool inPaste_ = false;
    std::string paste_;  // raw pasted bytes, converted when the paste ends
    int64_t lastPasteInput_ = 0;
    uint8_t mouseButtons_ = 0;
    int unmapped_ = 0;
};

}  // namespace vx
