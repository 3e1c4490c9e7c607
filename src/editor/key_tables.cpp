/*
 * Looks keystrokes up in constant tables and keeps no state of its own: the pending prefix belongs
 * to the caller, who must hand in the same variable for each key. TranslateKey first rewrites the
 * key, then picks a table by the pending prefix and lets ScanKeyMap take the first match. A prefix
 * key is an ordinary entry of the main table whose command is a marker value, so a two-key command
 * takes two calls.
 */
#include "editor/key_tables.h"

#include "editor/editor_commands.h"

namespace vx {
namespace {

// Entries with scan code 0 match on the character alone. Keys without a character have a low byte
// of 0 and are told apart by scan code, so an entry 0x0000 would catch all those not listed before
// it.
constexpr KeyBinding kMainKeys[] = {
    {0x0001, cmEdWordLeft},  {0x0003, cmEdPageDown},     {0x0004, cmEdCharRight},
    {0x0005, cmEdLineUp},    {0x0006, cmEdWordRight},    {0x0007, cmEdDelChar},
    {0x0008, cmEdBackSpace}, {0x000B, kBlockPrefix},     {0x000C, cmEdSearchAgain},
    {0x000D, cmEdNewLine},   {0x000F, cmEdToggleIndent}, {0x0011, kQuickPrefix},
    {0x0012, cmEdPageUp},    {0x0013, cmEdCharLeft},     {0x0014, cmEdDelWord},
    {0x0015, cmEdUndo},      {0x0016, cmEdToggleInsert}, {0x0018, cmEdLineDown},
    {0x0019, cmEdDelLine},   {0x4B00, cmEdCharLeft},     {0x4D00, cmEdCharRight},
    {0x7300, cmEdWordLeft},  {0x7400, cmEdWordRight},    {0x4700, cmEdLineStart},
    {0x4F00, cmEdLineEnd},   {0x4800, cmEdLineUp},       {0x5000, cmEdLineDown},
    {0x4900, cmEdPageUp},    {0x5100, cmEdPageDown},     {0x8400, cmEdTextStart},
    {0x7600, cmEdTextEnd},   {0x5200, cmEdToggleInsert}, {0x5300, cmEdDelChar},
    {0x0500, cmEdPaste},     {0x0700, cmEdCut},          {0x0400, cmEdCopy},
    {0x0600, cmEdClear},
};

// Letters must be capitals here and in kBlockKeys, because TranslateKey folds the second key to a
// capital before the lookup.
constexpr KeyBinding kQuickKeys[] = {
    {'A', cmEdReplace},        {'C', cmEdTextEnd},   {'D', cmEdLineEnd},   {'F', cmEdFind},
    {'H', cmEdDelToLineStart}, {'R', cmEdTextStart}, {'S', cmEdLineStart}, {'Y', cmEdDelToLineEnd},
};

constexpr KeyBinding kBlockKeys[] = {
    {'B', cmEdStartSelect}, {'C', cmEdPaste}, {'H', cmEdHideSelect},
    {'K', cmEdCopy},        {'Y', cmEdCut},
};

constexpr uint8_t kShiftBits = 0x03;
constexpr uint8_t kCtrlBit = 0x04;

}  // namespace

std::span<const KeyBinding> MainKeyMap() {
    return kMainKeys;
}
std::span<const KeyBinding> QuickKeyMap() {
    return kQuickKeys;
}
std::span<const KeyBinding> BlockKeyMap() {
    return kBlockKeys;
}

std::optional<uint16_t> ScanKeyMap(std::span<const KeyBinding> map, uint16_t keyCode) {
    for (const KeyBinding& entry : map) {
        if ((entry.keyCode & 0xFF) != (keyCode & 0xFF)) continue;
        if ((entry.keyCode >> 8) != 0 && (entry.keyCode >> 8) != (keyCode >> 8)) continue;
        return entry.command;
    }
    return std::nullopt;
}

KeyTranslation TranslateKey(uint16_t keyCode, uint8_t shiftState, KeyPrefix& prefix) {
    if ((shiftState & kCtrlBit) != 0) {
        // No table lists 0xAE or 0xAF, so the key comes back unmatched, carrying the new
        // character.
        if (keyCode == 0x1A1B) keyCode = 0x00AE;  // Ctrl+[ types «
        if (keyCode == 0x1B1D) keyCode = 0x00AF;  // Ctrl+] types »
    }
    const uint8_t scan = uint8_t(keyCode >> 8);
    // 0x4B34, a keypad '4', becomes 0x4B00 and so finds cmEdCharLeft.
    if ((shiftState & kShiftBits) != 0 && scan >= 0x47 && scan <= 0x51) keyCode &= 0xFF00;
    std::span<const KeyBinding> map = MainKeyMap();
    uint16_t lookup = keyCode;
    if (prefix != KeyPrefix::None) {
        uint8_t c = uint8_t(keyCode & 0xFF);
        // Ctrl+K, Ctrl+B: the second key's character 0x02 becomes 0x42, 'B', and finds
        // cmEdStartSelect. The fold goes into `lookup` only, so an unmatched key is returned with
        // the character it had.
        if (c >= 0x01 && c <= 0x1A) c = uint8_t(c + 0x40);
        if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
        lookup = uint16_t((keyCode & 0xFF00) | c);
        map = prefix == KeyPrefix::Quick ? QuickKeyMap() : BlockKeyMap();
    }
    // Cleared before the lookup, so that a key that fits nothing after a prefix still uses the
    // prefix up.
    prefix = KeyPrefix::None;
    const std::optional<uint16_t> command = ScanKeyMap(map, lookup);
    if (!command) return {KeyTranslation::Kind::Unmatched, 0, keyCode};
    if (*command == kQuickPrefix || *command == kBlockPrefix) {
        prefix = *command == kQuickPrefix ? KeyPrefix::Quick : KeyPrefix::Block;
        return {KeyTranslation::Kind::Prefix, *command, keyCode};
    }
    return {KeyTranslation::Kind::Command, *command, keyCode};
}

}  // namespace vx
