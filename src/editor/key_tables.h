// The editor's three key tables (plain keys, keys after Ctrl+Q, keys after
// Ctrl+K) and the conversion of a keystroke into an editor command.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vx {

struct KeyBinding {
    uint16_t keyCode;  // scan code (0: any) * 256 + character
    uint16_t command;
};

inline constexpr uint16_t kQuickPrefix = 0xFF01;
inline constexpr uint16_t kBlockPrefix = 0xFF02;

enum class KeyPrefix : uint8_t { None = 0, Quick = 1, Block = 2 };

std::span<const KeyBinding> MainKeyMap();
std::span<const KeyBinding> QuickKeyMap();
std::span<const KeyBinding> BlockKeyMap();

// The first entry that matches: same character code and, unless the
// entry's scan code is 0, the same scan code.
std::optional<uint16_t> ScanKeyMap(std::span<const KeyBinding> map, uint16_t keyCode);

struct KeyTranslation {
    enum class Kind { Unmatched, Prefix, Command } kind = Kind::Unmatched;
    uint16_t command = 0;
    uint16_t keyCode = 0;  // the key after the conversions (for an unmatched key)
};

// Turns one keystroke into a command, a prefix or nothing, with the
// conversions that come first (Ctrl+[ and Ctrl+] type « and », Shift with
// a keypad key acts as the cursor key, a prefixed Ctrl+letter or small
// letter means the capital). `prefix` is the pending prefix: it is used
// up, and set again by a prefix key.
KeyTranslation TranslateKey(uint16_t keyCode, uint8_t shiftState, KeyPrefix& prefix);

}  // namespace vx
