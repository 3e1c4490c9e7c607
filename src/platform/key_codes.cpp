/*
 * Translates decoded terminal input into BIOS key codes paired with a shift state. Named keys
 * choose among four prepared forms, while characters split into control bytes, printable ASCII and
 * the upper half of CP437. The printable path hands some Ctrl combinations to the control path, so
 * a key gives the same code whether the terminal sent a raw control byte or a character with
 * modifiers. Modifier parameters from escape sequences are turned into the same shift bits.
 */
#include "platform/key_codes.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vx {
namespace {

// One key's codes for the four modifier states; where a key has no separate code for a state, the
// row repeats another one.
struct KeyForms {
    uint16_t plain, shifted, ctrl, alt;
};

// Indexed by NamedKey; F1..F12 are computed.
constexpr KeyForms kNamedForms[] = {
    {kb::Up, kb::Up, kb::CtrlUp, kb::AltUp},
    {kb::Down, kb::Down, kb::CtrlDown, kb::AltDown},
    {kb::Left, kb::Left, kb::CtrlLeft, kb::AltLeft},
    {kb::Right, kb::Right, kb::CtrlRight, kb::AltRight},
    {kb::Home, kb::Home, kb::CtrlHome, kb::AltHome},
    {kb::End, kb::End, kb::CtrlEnd, kb::AltEnd},
    {kb::PgUp, kb::PgUp, kb::CtrlPgUp, kb::AltPgUp},
    {kb::PgDn, kb::PgDn, kb::CtrlPgDn, kb::AltPgDn},
    {kb::Ins, kb::ShiftIns, kb::CtrlIns, kb::AltIns},
    {kb::Del, kb::ShiftDel, kb::CtrlDel, kb::AltDel},
};

constexpr KeyForms kTab = {kb::Tab, kb::ShiftTab, kb::CtrlTab, 0xA500};
constexpr KeyForms kEnter = {kb::Enter, kb::Enter, kb::CtrlEnter, 0x1C00};
constexpr KeyForms kBack = {kb::Back, kb::Back, kb::CtrlBack, kb::AltBack};
constexpr KeyForms kEsc = {kb::Esc, kb::Esc, kb::Esc, 0x0100};

// Just one form can win, in the order Alt, Ctrl, Shift: Ctrl+Alt+Up gives the Alt form. The full
// modifier set still travels in the shift state.
uint16_t Pick(const KeyForms& forms, uint8_t mods) {
    if (mods & kAltShift) return forms.alt;
    if (mods & kCtrlShift) return forms.ctrl;
    if (mods & kShiftAny) return forms.shifted;
    return forms.plain;
}

// US layout: scan code of each printable ASCII character 0x20..0x7E, and
// whether it needs Shift.
constexpr uint8_t kPrintableScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

// Callers add the Shift bit from this, because a terminal that sends 'A' does not say that Shift
// was held.
bool NeedsShift(char c) {
    if (c >= 'A' && c <= 'Z') return true;
    // Ranging over a string literal also visits its closing NUL, which the test below keeps from
    // matching.
    for (char shifted : "!\"#$%&()*+:<>?@^_{|}~")
        if (shifted != '\0' && c == shifted) return true;
    return false;
}

KeyInput Key(uint16_t code, uint8_t mods) {
    return KeyInput{code, mods};
}

// Control characters as the keys that send them.
KeyInput ControlKeyInput(uint8_t c, uint8_t mods) {
    // These bytes are also Ctrl+letter codes (0x09 is Ctrl+I, 0x0D is Ctrl+M), so the dedicated
    // keys must be handled before the letter range further down.
    switch (c) {
        case 0x09:
            return Key(Pick(kTab, mods), mods);
        case 0x0D:
            return Key(Pick(kEnter, mods), mods);
        case 0x0A:
            // A line feed is taken as Ctrl+Enter, so the Ctrl bit goes into both the choice of
            // form and the reported state.
            return Key(Pick(kEnter, mods | kCtrlShift), mods | kCtrlShift);
        case 0x08:
        case 0x7F:
            return Key(Pick(kBack, mods), mods);
        case 0x1B:
            return Key(Pick(kEsc, mods), mods);
        default:
            break;
    }
    // The remaining bytes stand for Ctrl combinations, so the bit is set even when the terminal
    // reported no modifier.
    mods |= kCtrlShift;
    if (c >= 0x01 && c <= 0x1A) {
        // Bytes 1 to 26 map onto A to Z: 0x03 gives 'A' + 3 - 1 = 'C'. If Alt is also held, the
        // Alt code is used.
        const char letter = char('A' + c - 1);
        return Key(mods & kAltShift ? kb::AltLetter(letter) : kb::CtrlLetter(letter), mods);
    }
    switch (c) {
        case 0x00:
            return Key(0x0300, mods);  // Ctrl+2 / Ctrl+Space
        case 0x1C:
            return Key(0x2B1C, mods);  // Ctrl+backslash
        case 0x1D:
            return Key(0x1B1D, mods);  // Ctrl+]
        case 0x1E:
            return Key(0x071E, mods);  // Ctrl+^
        default:
            return Key(0x0C1F, mods);  // 0x1F, Ctrl+_
    }
}

KeyInput PrintableKeyInput(char c, uint8_t mods) {
    if (NeedsShift(c)) mods |= kShiftLeft;
    // The character must lie in 0x20..0x7E, as the table has exactly 95 entries; CharacterKeyInput
    // sends only that range here.
    const uint8_t scan = kPrintableScan[c - 0x20];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41). It is limited to letters because it
    // would turn '{' into '['.
    const char upper = letter ? char(c & ~0x20) : c;
    if (mods & kAltShift) {
        if (letter) return Key(kb::AltLetter(upper), mods);
        if (c >= '0' && c <= '9') return Key(kb::AltDigit(c - '0'), mods);
        if (c == ' ') return Key(kb::AltSpace, mods);
        if (c == '-') return Key(kb::AltMinus, mods);
        if (c == '=') return Key(kb::AltEqual, mods);
        // Other Alt combinations carry the scan code in the high byte and no character in the low
        // one.
        return Key(uint16_t(scan << 8), mods);
    }
    if (mods & kCtrlShift) {
        if (letter) return Key(kb::CtrlLetter(upper), mods);
        switch (c) {
            case '@':
            case '2':
            case ' ':
                return ControlKeyInput(0x00, mods);
            case '[':
                // Handled here because passing 0x1B to ControlKeyInput would produce the Esc key.
                return Key(0x1A1B, mods);
            case '\\':
                return ControlKeyInput(0x1C, mods);
            case ']':
                return ControlKeyInput(0x1D, mods);
            case '^':
            case '6':
                return ControlKeyInput(0x1E, mods);
            case '_':
            case '-':
                return ControlKeyInput(0x1F, mods);
            // Ctrl with any other character keeps its ordinary code; only the shift state shows
            // that Ctrl was held.
            default:
                break;
        }
    }
    // Scan code in the high byte, character in the low: scan 0x1E with 'a' (0x61) makes 0x1E61.
    return Key(uint16_t(scan << 8 | uint8_t(c)), mods);
}

}  // namespace

KeyInput NamedKeyInput(NamedKey key, uint8_t mods) {
    switch (key) {
        case NamedKey::Tab:
            return Key(Pick(kTab, mods), mods);
        case NamedKey::Enter:
            return Key(Pick(kEnter, mods), mods);
        case NamedKey::Back:
            return Key(Pick(kBack, mods), mods);
        case NamedKey::Esc:
            return Key(Pick(kEsc, mods), mods);
        default:
            break;
    }
    if (key >= NamedKey::F1 && key <= NamedKey::F12)
        return FunctionKeyInput(int(key) - int(NamedKey::F1) + 1, mods);
    // The enumerator's value is the row number, so a key without a row must return before this
    // point, and the table's order must follow the enum.
    return Key(Pick(kNamedForms[int(key)], mods), mods);
}

KeyInput FunctionKeyInput(int n, uint8_t mods) {
    // F11 and F12 have constants of their own; the other numbers go through the function-key
    // helpers.
    if (n == 11) return Key(Pick({kb::F11, kb::ShiftF11, kb::CtrlF11, kb::AltF11}, mods), mods);
    if (n == 12) return Key(Pick({kb::F12, kb::ShiftF12, kb::CtrlF12, kb::AltF12}, mods), mods);
    const KeyForms forms = {kb::FunctionKey(n), kb::ShiftFunctionKey(n), kb::CtrlFunctionKey(n),
                            kb::AltFunctionKey(n)};
    return Key(Pick(forms, mods), mods);
}

std::optional<KeyInput> CharacterKeyInput(char32_t codePoint, uint8_t mods) {
    if (codePoint < 0x20 || codePoint == 0x7F) return ControlKeyInput(uint8_t(codePoint), mods);
    if (codePoint < 0x7F) return PrintableKeyInput(char(codePoint), mods);
    const std::optional<uint8_t> code = UnicodeToCp437(codePoint);
    // Only the printable half: a code point that maps below 0x80 is one of
    // the control-code glyphs (☺ …), which nobody types as a key.
    if (!code || *code < 0x80) return std::nullopt;
    // The scan byte is 0 here: 'é' is 0x82 in CP437 and becomes key code 0x0082.
    return Key(*code, mods);
}

// The parameter is one more than a bit set: 6 gives 5, which is Shift (1) plus Ctrl (4). Both Alt
// (2) and Meta (8) become Alt, higher bits are ignored, and values outside 2..256 mean no
// modifiers.
uint8_t ModifiersFromParameter(int parameter) {
    if (parameter < 2 || parameter > 256) return 0;
    const int bits = parameter - 1;
    uint8_t mods = 0;
    if (bits & 1) mods |= kShiftLeft;
    if (bits & (2 | 8)) mods |= kAltShift;
    if (bits & 4) mods |= kCtrlShift;
    return mods;
}

}  // namespace vx
