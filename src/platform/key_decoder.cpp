/*
 * Turns the terminal's byte stream into key, mouse and paste events, whatever way the bytes are
 * split between reads. feed() appends to `pending_`, and decodePending() takes whole items off its
 * front, leaving an unfinished tail for the next call. Since a lone Esc looks like the start of a
 * sequence, time decides: the owner asks nextDeadline() how long to wait and then calls expire().
 * A paste switches decoding to collectPaste() until its end marker or a long silence. Times passed
 * in are expected to come from one clock in milliseconds.
 */
#include "platform/key_decoder.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace vx {
namespace {

constexpr char kEsc = 0x1B;
// A sequence longer than this without its final byte is garbage.
constexpr size_t kMaxSequence = 64;
// A paste larger than this keeps its first part only.
constexpr size_t kMaxPaste = size_t(1) << 20;
// A paste whose end marker never comes ends after this much silence.
constexpr int64_t kPasteStallMs = 2000;
// Six bytes, so up to five of them may sit at the end of a read; collectPaste() holds such a tail
// back.
constexpr std::string_view kPasteEnd = "\x1b[201~";

InputEvent KeyEvent(KeyInput key) {
    InputEvent event;
    event.type = InputEvent::Type::Key;
    event.key = key;
    return event;
}

// Covers the digits, ':' and ';' as well as '<', '=', '>' and '?', which decodeCsi() takes as a
// prefix when they come first.
bool IsParameterByte(uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
bool IsIntermediateByte(uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
bool IsFinalByte(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

enum class SequenceEnd { Incomplete, Dropped, Final };

// How a sequence that started at `at` and was scanned up to `i` ends: still
// arriving, dropped as garbage (the offending byte is decoded next; an
// over-long sequence goes whole), or by its final byte at `i`. Sets `used`
// for the last two.
SequenceEnd EndOfSequence(std::string_view pending, size_t at, size_t i, size_t* used) {
    if (i >= pending.size()) {
        // Lengths count from the ESC: 64 bytes may still wait for more, the 65th without a final
        // byte drops the lot.
        if (i - at <= kMaxSequence) return SequenceEnd::Incomplete;
        *used = i - at;
        return SequenceEnd::Dropped;
    }
    // The offending byte is left out of `used`. In ESC [ 1 ESC the first three bytes go and the
    // second ESC starts a new sequence.
    if (!IsFinalByte(uint8_t(pending[i]))) {
        *used = i - at;
        return SequenceEnd::Dropped;
    }
    *used = i + 1 - at;
    return SequenceEnd::Final;
}

// Numeric parameters of a sequence; a sub-parameter after ':' is ignored
// and an empty parameter reads as 0. Values are clamped so that no input
// can overflow them.
std::vector<int> ParseParameters(std::string_view text) {
    // Starts with one zero, so the result is never empty and callers may use values[0] and back()
    // unchecked. "1;5" gives {1, 5}, "97:65;5" gives {97, 5} and an empty text {0}.
    std::vector<int> values(1, 0);
    bool inSub = false;
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            values.back() = std::min(values.back() * 10 + (c - '0'), 100000);
        }
    }
    return values;
}

// A parameter that was left out reads as 0, just like an empty one.
int ParameterAt(const std::vector<int>& values, size_t index) {
    return index < values.size() ? values[index] : 0;
}

// Keys of the CSI n ~ form (xterm, rxvt and the Linux console).
std::optional<KeyInput> TildeKey(int number, uint8_t mods) {
    switch (number) {
        case 1:
        case 7:
            return NamedKeyInput(NamedKey::Home, mods);
        case 2:
            return NamedKeyInput(NamedKey::Ins, mods);
        case 3:
            return NamedKeyInput(NamedKey::Del, mods);
        case 4:
        case 8:
            return NamedKeyInput(NamedKey::End, mods);
        case 5:
            return NamedKeyInput(NamedKey::PgUp, mods);
        case 6:
            return NamedKeyInput(NamedKey::PgDn, mods);
        case 23:
            return FunctionKeyInput(11, mods);
        case 24:
            return FunctionKeyInput(12, mods);
        default:
            break;
    }
    // The numbering has gaps, hence two offsets: 11..15 are F1..F5, while 17..21 are F6..F10 (17 -
    // 11 = 6). 16 and 22 name nothing.
    if (number >= 11 && number <= 15) return FunctionKeyInput(number - 10, mods);
    if (number >= 17 && number <= 21) return FunctionKeyInput(number - 11, mods);
    // F13..F20 of rxvt and the Linux console are Shift+F3..Shift+F10.
    static constexpr int kShiftedF3toF10[] = {25, 26, 28, 29, 31, 32, 33, 34};
    // The index carries the key: 25 at index 0 is Shift+F3, 34 at index 7 is Shift+F10.
    for (int i = 0; i < 8; ++i)
        if (kShiftedF3toF10[i] == number) return FunctionKeyInput(i + 3, mods | kShiftLeft);
    return std::nullopt;
}

// Keys whose final letter names them: CSI [1;mod] X and SS3 X.
std::optional<KeyInput> LetterKey(char final, uint8_t mods) {
    switch (final) {
        case 'A':
            return NamedKeyInput(NamedKey::Up, mods);
        case 'B':
            return NamedKeyInput(NamedKey::Down, mods);
        case 'C':
            return NamedKeyInput(NamedKey::Right, mods);
        case 'D':
            return NamedKeyInput(NamedKey::Left, mods);
        case 'H':
            return NamedKeyInput(NamedKey::Home, mods);
        case 'F':
            return NamedKeyInput(NamedKey::End, mods);
        case 'P':
            return FunctionKeyInput(1, mods);
        case 'Q':
            return FunctionKeyInput(2, mods);
        case 'R':
            return FunctionKeyInput(3, mods);
        case 'S':
            return FunctionKeyInput(4, mods);
        // Z is the back-tab, so Shift is added even when the sequence carries no modifier.
        case 'Z':
            return NamedKeyInput(NamedKey::Tab, mods | kShiftLeft);
        default:
            return std::nullopt;
    }
}

// Keypad keys in application keypad mode (SS3 j..y, M, X).
std::optional<char> KeypadCharacter(char final) {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    // The 16 letters j..y index the 16 characters of the table: 'j' is '*', 'p' is '0', 'y' is
    // '9'.
    if (final >= 'j' && final <= 'y') return kKeypad[size_t(final - 'j')];
    if (final == 'X') return '=';
    return std::nullopt;
}

}  // namespace

// Overdue input is settled before the new bytes are added. Otherwise an Esc pressed long ago would
// join an 'x' typed now and become Alt+x.
void KeyDecoder::feed(std::string_view bytes, int64_t nowMs, std::vector<InputEvent>& out) {
    expire(nowMs, out);
    if (bytes.empty()) return;
    now_ = nowMs;
    // The clock starts with the first waiting byte; later bytes that complete nothing do not
    // extend the wait.
    if (pending_.empty()) pendingSince_ = nowMs;
    if (inPaste_) lastPasteInput_ = nowMs;
    pending_.append(bytes);
    decodePending(out);
}

// Settles what has waited too long, and does nothing before the deadline that nextDeadline()
// reports. At that very millisecond it already acts.
void KeyDecoder::expire(int64_t nowMs, std::vector<InputEvent>& out) {
    now_ = nowMs;
    if (inPaste_) {
        if (nowMs < lastPasteInput_ + kPasteStallMs) return;
        // The tail held back as a possible end marker turned out to be text, so it joins the paste
        // as far as the size limit allows.
        paste_.append(pending_, 0, kMaxPaste - std::min(kMaxPaste, paste_.size()));
        pending_.clear();
        finishPaste(out);
        return;
    }
    if (pending_.empty() || nowMs < pendingSince_ + options_.escDelayMs) return;
    // Every branch shortens `pending_`, so the loop ends. Two waiting ESC bytes give two Esc keys.
    while (!pending_.empty()) {
        if (pending_[0] != kEsc) {  // a UTF-8 character cut short
            ++unmapped_;
            pending_.clear();
        } else if (pending_.size() == 1) {
            out.push_back(KeyEvent(NamedKeyInput(NamedKey::Esc, 0)));
            pending_.clear();
        } else if (pending_[1] == kEsc) {
            out.push_back(KeyEvent(NamedKeyInput(NamedKey::Esc, 0)));
            pending_.erase(0, 1);
        } else if (pending_.size() == 2 && (pending_[1] == '[' || pending_[1] == 'O')) {
            pushCharacter(char32_t(pending_[1]), kAltShift, out);  // Alt+[ or Alt+O typed
            pending_.clear();
        } else {
            // Dropped without an event, so that its remaining bytes do not show up as typed
            // characters.
            pending_.clear();  // a sequence cut short
        }
    }
}

std::optional<int64_t> KeyDecoder::nextDeadline() const {
    // During a paste there is a deadline even with nothing pending, since the end marker itself is
    // being waited for.
    if (inPaste_) return lastPasteInput_ + kPasteStallMs;
    if (pending_.empty()) return std::nullopt;
    return pendingSince_ + options_.escDelayMs;
}

int KeyDecoder::takeUnmappedCount() {
    // Reading resets the count, so a lost character is reported once.
    return std::exchange(unmapped_, 0);
}

// Works by offset and erases once at the end, so offsets and views into `pending_` stay valid
// while the decoders run.
void KeyDecoder::decodePending(std::vector<InputEvent>& out) {
    size_t at = 0;
    while (at < pending_.size()) {
        // Tested on each turn because decodeOne() may have just met the start marker; the bytes
        // behind it are then text, not keys.
        if (inPaste_) {
            at = collectPaste(at, out);
            if (inPaste_) break;
            continue;
        }
        size_t used = 0;
        if (decodeOne(at, &used, out) == Parse::Incomplete) break;
        // Moving on by at least one byte keeps the loop from standing still.
        at += std::max<size_t>(used, 1);
    }
    // Once something was consumed, the tail is timed from now. After ESC [ A ESC the last ESC gets
    // its full delay, while a tail that made no progress keeps its old time.
    if (at > 0) pendingSince_ = now_;
    pending_.erase(0, at);
}

KeyDecoder::Parse KeyDecoder::decodeOne(size_t at, size_t* used, std::vector<InputEvent>& out) {
    const uint8_t b = uint8_t(pending_[at]);
    if (b == uint8_t(kEsc)) return decodeEscape(at, used, out);
    return decodeCharacter(at, used, 0, out);
}

// On Incomplete no event has been pushed and nothing is consumed, so the same bytes are decoded
// again from the start when more arrive. The decoders below must keep to this or events would come
// twice.
KeyDecoder::Parse KeyDecoder::decodeEscape(size_t at, size_t* used, std::vector<InputEvent>& out) {
    const size_t available = pending_.size() - at;
    // A lone ESC may be the key or the start of a sequence; expire() decides if nothing follows.
    if (available < 2) return Parse::Incomplete;
    const char next = pending_[at + 1];
    if (next == '[') return decodeCsi(at, used, 0, out);
    if (next == 'O') return decodeSs3(at, used, 0, out);
    if (next == kEsc) {
        // ESC before a whole sequence is Alt (rxvt, some xterm settings);
        // otherwise the first Esc is a key of its own.
        if (available < 3) return Parse::Incomplete;
        const char third = pending_[at + 2];
        if (third == '[' || third == 'O') {
            // Starting one byte later lets the inner decoder see its own ESC first. Its count then
            // lacks the outer ESC, which is added below.
            const Parse parse = third == '[' ? decodeCsi(at + 1, used, kAltShift, out)
                                             : decodeSs3(at + 1, used, kAltShift, out);
            if (parse == Parse::Done) *used += 1;
            return parse;
        }
        // Only the first ESC is consumed: ESC ESC x gives Esc, and then ESC x is decoded afresh as
        // Alt+x.
        out.push_back(KeyEvent(NamedKeyInput(NamedKey::Esc, 0)));
        *used = 1;
        return Parse::Done;
    }
    if (next >= '0' && next <= '9') {
        // Fallback for function keys that the desktop keeps: Esc 1 .. Esc 0.
        const int digit = next - '0';
        // Terminals that send Alt as a leading ESC send the same two bytes for Alt+1, so that
        // arrives as F1 too.
        out.push_back(KeyEvent(FunctionKeyInput(digit == 0 ? 10 : digit, 0)));
        *used = 2;
        return Parse::Done;
    }
    size_t characterUsed = 0;
    if (decodeCharacter(at + 1, &characterUsed, kAltShift, out) == Parse::Incomplete)
        return Parse::Incomplete;
    *used = characterUsed + 1;
    return Parse::Done;
}

// Decodes one character at `at`; `mods` is kAltShift when an ESC came before it, and that ESC is
// not counted in `used`.
KeyDecoder::Parse KeyDecoder::decodeCharacter(size_t at, size_t* used, uint8_t mods,
                                              std::vector<InputEvent>& out) {
    const uint8_t b = uint8_t(pending_[at]);
    *used = 1;
    if (b < 0x80) {
        pushCharacter(b, mods, out);
        return Parse::Done;
    }
    if (!options_.utf8) {
        // In byte mode the byte is the character code as it stands, with scan code 0: 0x84 becomes
        // key code 0x0084.
        out.push_back(KeyEvent(KeyInput{b, mods}));
        return Parse::Done;
    }
    char32_t codePoint = 0;
    const size_t length = DecodeUtf8(std::string_view(pending_).substr(at), codePoint);
    // Zero length is taken as a character still arriving; if the rest never comes, expire() drops
    // it and counts it as unmapped.
    if (length == 0) return Parse::Incomplete;
    *used = length;
    pushCharacter(codePoint, mods, out);
    return Parse::Done;
}

void KeyDecoder::pushCharacter(char32_t codePoint, uint8_t mods, std::vector<InputEvent>& out) {
    // Private-use code points are the functional keys of the kitty protocol.
    if (codePoint >= 0xE000 && codePoint <= 0xF8FF) return;
    if (const std::optional<KeyInput> key = CharacterKeyInput(codePoint, mods))
        out.push_back(KeyEvent(*key));
    else
        ++unmapped_;
}

KeyDecoder::Parse KeyDecoder::decodeCsi(size_t at, size_t* used, uint8_t extraMods,
                                        std::vector<InputEvent>& out) {
    const size_t size = pending_.size();
    // Skips ESC and '['. Everything below measures `used` from `at`, so it includes these two
    // bytes.
    size_t i = at + 2;
    if (i < size && pending_[i] == '[') {
        // Linux console F1..F5: ESC [ [ A .. ESC [ [ E.
        if (i + 1 >= size) return Parse::Incomplete;
        // Any other letter is consumed as well, all four bytes, but gives no key.
        const char letter = pending_[i + 1];
        if (letter >= 'A' && letter <= 'E')
            out.push_back(KeyEvent(FunctionKeyInput(letter - 'A' + 1, extraMods)));
        *used = i + 2 - at;
        return Parse::Done;
    }
    const size_t paramStart = i;
    while (i < size && IsParameterByte(uint8_t(pending_[i]))) ++i;
    const size_t paramEnd = i;
    while (i < size && IsIntermediateByte(uint8_t(pending_[i]))) ++i;
    // `i` now stands behind the parameters and intermediates, where the final byte should be. In
    // ESC [ 1 ; 5 A the parameters are "1;5" and the final byte is 'A'.
    switch (EndOfSequence(pending_, at, i, used)) {
        case SequenceEnd::Incomplete:
            return Parse::Incomplete;
        case SequenceEnd::Dropped:
            return Parse::Done;
        case SequenceEnd::Final:
            break;
    }
    const char final = pending_[i];
    if (paramEnd != i) return Parse::Done;  // intermediates: nothing we asked for
    std::string_view text(pending_.data() + paramStart, paramEnd - paramStart);
    char prefix = 0;
    if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?')) {
        prefix = text[0];
        text.remove_prefix(1);
    }
    const std::vector<int> values = ParseParameters(text);
    // SGR mouse reports count cells from 1, events from 0: ESC [ < 0;10;5 M is the left button
    // pressed at x 9, y 4. A small 'm' marks the release, so here the button released is known.
    if (prefix == '<') {
        if ((final == 'M' || final == 'm') && values.size() >= 3)
            pushMouse(values[0], values[1] - 1, values[2] - 1, final == 'm', out);
        return Parse::Done;
    }
    // Sequences with another prefix are answers to queries or mode settings, not keys; they are
    // swallowed whole.
    if (prefix != 0) return Parse::Done;
    // The old mouse report puts three raw bytes after its final byte, beyond what was scanned, so
    // the count is set anew by the function called here.
    if (final == 'M' && text.empty()) {
        *used = 0;
        return decodeX10Mouse(at, used, out);
    }
    std::optional<KeyInput> key;
    if (final == '~') {
        const int number = values[0];
        // `used` already covers the marker, so decodePending() goes on with the first byte of the
        // text. Clearing `paste_` and taking the time now gives the paste a full stall period.
        if (number == 200) {
            inPaste_ = true;
            paste_.clear();
            lastPasteInput_ = now_;
            return Parse::Done;
        }
        // The form is 27;modifier;character: ESC [ 27;5;105 ~ is Ctrl with 'i' (105), 5 being 1 +
        // 4.
        if (number == 27) {  // modifyOtherKeys
            pushCharacter(char32_t(ParameterAt(values, 2)),
                          ModifiersFromParameter(ParameterAt(values, 1)) | extraMods, out);
            return Parse::Done;
        }
        key = TildeKey(number, ModifiersFromParameter(ParameterAt(values, 1)) | extraMods);
    } else if (final == 'u') {
        // The form is character;modifier, the other way round: ESC [ 97;3 u is Alt with 'a', 3
        // being 1 + 2.
        pushCharacter(char32_t(values[0]),
                      ModifiersFromParameter(ParameterAt(values, 1)) | extraMods, out);
        return Parse::Done;
    } else {
        // CSI 1;5A, and the older CSI 5A.
        if (values.size() >= 2 && values[0] > 1) return Parse::Done;
        // "1;5" and "5" both yield 5, and no parameter yields 0. Pairs whose first number is above
        // 1 have left already, so a cursor report such as ESC [ 12;40 R is not mistaken for F3.
        const int modifier = values.size() >= 2 ? values[1] : values[0];
        key = LetterKey(final, ModifiersFromParameter(modifier) | extraMods);
    }
    if (key) out.push_back(KeyEvent(*key));
    return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::decodeSs3(size_t at, size_t* used, uint8_t extraMods,
                                        std::vector<InputEvent>& out) {
    const size_t size = pending_.size();
    size_t i = at + 2;
    // Only digits and ';' are parameters here. The length bound stops the scan at byte 65, where a
    // further digit is no final byte and the sequence is dropped.
    while (i < size && i - at <= kMaxSequence &&
           ((pending_[i] >= '0' && pending_[i] <= '9') || pending_[i] == ';'))
        ++i;
    switch (EndOfSequence(pending_, at, i, used)) {
        case SequenceEnd::Incomplete:
            return Parse::Incomplete;
        case SequenceEnd::Dropped:
            return Parse::Done;
        case SequenceEnd::Final:
            break;
    }
    const char final = pending_[i];
    const std::vector<int> values =
        ParseParameters(std::string_view(pending_.data() + at + 2, i - at - 2));
    // The modifier is the last parameter, so ESC O 5 P and ESC O 1;5 P both mean Ctrl+F1.
    const uint8_t mods = ModifiersFromParameter(values.back()) | extraMods;
    if (final == 'M') {
        out.push_back(KeyEvent(NamedKeyInput(NamedKey::Enter, mods)));
    } else if (final == 'I') {
        out.push_back(KeyEvent(NamedKeyInput(NamedKey::Tab, mods)));
    } else if (const std::optional<char> c = KeypadCharacter(final)) {
        pushCharacter(char32_t(*c), mods, out);
    } else if (const std::optional<KeyInput> key = LetterKey(final, mods)) {
        // LetterKey() knows Z as the back-tab, but only in the CSI form; after ESC O it is
        // consumed without a key.
        if (final != 'Z') out.push_back(KeyEvent(*key));
    }
    return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::decodeX10Mouse(size_t at, size_t* used,
                                             std::vector<InputEvent>& out) {
    // ESC [ M b x y, each a byte offset by 32.
    if (pending_.size() - at < 6) return Parse::Incomplete;
    const int code = uint8_t(pending_[at + 3]) - 32;
    // 33 is the offset of 32 plus 1, as cells count from 1 on the wire: byte 33 is column 0.
    const int x = uint8_t(pending_[at + 4]) - 33;
    const int y = uint8_t(pending_[at + 5]) - 33;
    *used = 6;
    // This form says that a button was released but not which one. Button value 3 is passed on,
    // and pushMouse() then clears all held buttons.
    const bool release = (code & 3) == 3 && !(code & (32 | 64));
    pushMouse(release ? 3 : code, x, y, release, out);
    return Parse::Done;
}

// Both mouse forms end here. In `code` bits 0-1 are the button, 4 Shift, 8 Alt, 16 Ctrl, 32 motion
// and 64 the wheel; `mouseButtons_` carries the held buttons from one report to the next.
void KeyDecoder::pushMouse(int code, int x, int y, bool release, std::vector<InputEvent>& out) {
    if (code < 0) return;
    InputEvent event;
    event.type = InputEvent::Type::Mouse;
    MouseInput& mouse = event.mouse;
    mouse.x = std::max(x, 0);
    mouse.y = std::max(y, 0);
    if (code & 4) mouse.shiftState |= kShiftLeft;
    if (code & 8) mouse.shiftState |= kAltShift;
    if (code & 16) mouse.shiftState |= kCtrlShift;
    // The wire order is left, middle, right, none, which differs from the order of the
    // MouseButtons bits.
    static constexpr uint8_t kButtonBits[4] = {kLeftButton, kMiddleButton, kRightButton, 0};
    const uint8_t button = kButtonBits[code & 3];
    // Tested before motion and release so that a wheel step never touches the held buttons. 64 is
    // up, 65 down.
    if (code & 64) {
        // Wheel: scroll steps, never presses. Sideways wheels are dropped.
        if (release || (code & 3) > 1) return;
        mouse.kind = (code & 1) ? MouseInput::Kind::WheelDown : MouseInput::Kind::WheelUp;
    } else if (code & 32) {
        mouse.kind = MouseInput::Kind::Move;
        // A drag names its button, which is added in case its press was never seen; code 35,
        // motion without a button, clears the set, which also mends a missed release.
        mouseButtons_ = button == 0 ? 0 : uint8_t(mouseButtons_ | button);
    } else if (release) {
        mouse.kind = MouseInput::Kind::Up;
        mouseButtons_ = button == 0 ? 0 : uint8_t(mouseButtons_ & ~button);
    } else {
        if (button == 0) return;
        mouse.kind = MouseInput::Kind::Down;
        mouseButtons_ |= button;
    }
    // Taken after the update, so a press includes its own button and a release no longer does.
    mouse.buttons = mouseButtons_;
    out.push_back(event);
}

// Moves paste text from `pending_` to `paste_` and returns the offset where decoding goes on:
// behind the end marker, or at the held-back tail while the paste is still open.
size_t KeyDecoder::collectPaste(size_t at, std::vector<InputEvent>& out) {
    const auto append = [this](std::string_view bytes) {
        // Text beyond the limit is dropped silently, yet the end marker is still looked for, so
        // the excess is not decoded as keys.
        paste_.append(bytes.substr(0, kMaxPaste - std::min(kMaxPaste, paste_.size())));
    };
    const std::string_view rest = std::string_view(pending_).substr(at);
    const size_t end = rest.find(kPasteEnd);
    if (end != std::string_view::npos) {
        append(rest.substr(0, end));
        finishPaste(out);
        return at + end + kPasteEnd.size();
    }
    // Hold back a tail that may be the start of the end marker.
    size_t keep = std::min(rest.size(), kPasteEnd.size() - 1);
    while (keep > 0 && rest.substr(rest.size() - keep) != kPasteEnd.substr(0, keep)) --keep;
    // When a read ends in "ab" ESC [ 2, "ab" is stored and three bytes wait. The next read either
    // completes the marker or shows that they were text.
    append(rest.substr(0, rest.size() - keep));
    return pending_.size() - keep;
}

// Also reached from expire() when the end marker never came; either way the decoder is back to
// reading keys.
void KeyDecoder::finishPaste(std::vector<InputEvent>& out) {
    inPaste_ = false;
    InputEvent event;
    event.type = InputEvent::Type::Paste;
    if (options_.utf8) {
        event.paste.reserve(paste_.size());
        std::unordered_set<char32_t> named;
        ForEachCp437Character(paste_, [&](std::optional<uint8_t> code, char32_t codePoint) {
            if (code) {
                // Characters are converted one by one so that those without a code can be left
                // out; `named` makes sure each is listed once, in order of first appearance.
                event.paste += char(*code);
            } else if (named.insert(codePoint).second) {
                event.pasteLacking.push_back(codePoint);
            }
        });
        // The whole paste counts as one loss, however many characters it lacked.
        if (!event.pasteLacking.empty()) ++unmapped_;
    } else {
        event.paste = paste_;
    }
    paste_.clear();
    // An empty paste gives no event, but one whose characters were all dropped does, so that the
    // receiver can tell the user.
    if (!event.paste.empty() || !event.pasteLacking.empty()) out.push_back(std::move(event));
}

}  // namespace vx
