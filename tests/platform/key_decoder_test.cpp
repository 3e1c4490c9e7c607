/*
 * Feeds terminal bytes to KeyDecoder and compares the key, mouse and paste events it appends to
 * the caller's vector. Time is an argument of feed and expire, in milliseconds, so timeouts are
 * tested without waiting. Bytes that do not yet form a whole sequence stay pending until a later
 * feed completes them or the time reaches nextDeadline. Tables cover single keys and mouse
 * reports; the other tests cover split reads, broken input, the Esc delay and pastes.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "harness/case_names.h"
#include "platform/keys.h"

namespace vx {
namespace {

// Decodes bytes as one read at time 0, then expires far later, so that input still pending, such
// as a lone Esc, is settled before the events are returned.
std::vector<InputEvent> Decode(std::string_view bytes, KeyDecoderOptions options = {}) {
    KeyDecoder decoder(options);
    std::vector<InputEvent> events;
    decoder.feed(bytes, 0, events);
    decoder.expire(100000, events);
    return events;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    // Scan code in the high byte, character in the low one: 0x1E61 is key 0x1E with 'a' (0x61). A
    // character without a US key has a zero high byte, as é in 0x0082; a function key such as
    // 0x6000 has a zero low byte.
    uint16_t code;
    uint8_t shift;
};

constexpr uint8_t S = kShiftLeft, C = kCtrlShift, A = kAltShift;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyDecoderKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderKeys, DecodesOneKey) {
    const KeyCase& c = GetParam();
    const std::vector<InputEvent> events = Decode(c.bytes);
    // ASSERT, not EXPECT, because the lines below read events[0].
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].type, InputEvent::Type::Key) << c.name;
    EXPECT_EQ(events[0].key.keyCode, c.code)
        << c.name << std::hex << " got 0x" << events[0].key.keyCode;
    EXPECT_EQ(events[0].key.shiftState, c.shift) << c.name;
}

// A modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so ";5" means Ctrl and ";3"
// Alt. Esc before a digit stands for a function key, so "Esc 1" is F1, while the CSI u form 49;3u
// is a true Alt+1. Some literals are cut after \x1b because a hex escape would swallow a following
// hex digit such as '1'.
const KeyCase kKeys[] = {
    // Plain characters with US scan codes, Shift inferred.
    {"a", "a", 0x1E61, 0},
    {"A", "A", 0x1E41, S},
    {"z", "z", 0x2C7A, 0},
    {"1", "1", 0x0231, 0},
    {"!", "!", 0x0221, S},
    {"space", " ", kb::Space, 0},
    {"tilde", "~", 0x297E, S},
    {"e acute utf8", "\xC3\xA9", 0x0082, 0},
    // Control keys.
    {"Return", "\r", kb::Enter, 0},
    {"LF is Ctrl+Return", "\n", kb::CtrlEnter, C},
    {"Backspace 7F", "\x7F", kb::Back, 0},
    {"Backspace 08", "\x08", kb::Back, 0},
    {"Tab", "\t", kb::Tab, 0},
    {"Ctrl+A", "\x01", 0x1E01, C},
    {"Ctrl+C", "\x03", kb::CtrlC, C},
    {"Ctrl+Q", "\x11", 0x1011, C},
    {"Ctrl+S", "\x13", 0x1F13, C},
    {"Ctrl+Z", "\x1A", 0x2C1A, C},
    {"Ctrl+]", "\x1D", 0x1B1D, C},
    {"Shift+Tab", "\x1b[Z", kb::ShiftTab, S},
    // Cursor keys, normal and application mode, with modifiers.
    {"Up", "\x1b[A", kb::Up, 0},
    {"Up app", "\x1bOA", kb::Up, 0},
    {"Down app", "\x1bOB", kb::Down, 0},
    {"Ctrl+Left", "\x1b[1;5D", kb::CtrlLeft, C},
    {"Ctrl+Right", "\x1b[1;5C", kb::CtrlRight, C},
    {"Ctrl+Left old", "\x1b[5D", kb::CtrlLeft, C},
    {"Ctrl+Right rxvt-like SS3", "\x1bO5C", kb::CtrlRight, C},
    {"Shift+Up", "\x1b[1;2A", kb::Up, S},
    {"Alt+Down", "\x1b[1;3B", kb::AltDown, A},
    {"Alt+Up by Esc prefix", "\x1b\x1b[A", kb::AltUp, A},
    {"Home xterm", "\x1b[H", kb::Home, 0},
    {"Home app", "\x1bOH", kb::Home, 0},
    {"Home linux", "\x1b[1~", kb::Home, 0},
    {"Home rxvt", "\x1b[7~", kb::Home, 0},
    {"End xterm", "\x1b[F", kb::End, 0},
    {"End linux", "\x1b[4~", kb::End, 0},
    {"Ctrl+Home", "\x1b[1;5H", kb::CtrlHome, C},
    {"Ctrl+End", "\x1b[1;5F", kb::CtrlEnd, C},
    {"PgUp", "\x1b[5~", kb::PgUp, 0},
    {"PgDn", "\x1b[6~", kb::PgDn, 0},
    {"Ctrl+PgUp", "\x1b[5;5~", kb::CtrlPgUp, C},
    {"Ctrl+PgDn", "\x1b[6;5~", kb::CtrlPgDn, C},
    {"Ins", "\x1b[2~", kb::Ins, 0},
    {"Del", "\x1b[3~", kb::Del, 0},
    {"Shift+Ins", "\x1b[2;2~", kb::ShiftIns, S},
    {"Ctrl+Ins", "\x1b[2;5~", kb::CtrlIns, C},
    {"Shift+Del", "\x1b[3;2~", kb::ShiftDel, S},
    {"Ctrl+Del", "\x1b[3;5~", kb::CtrlDel, C},
    // Function keys: xterm, Linux console, modifiers, Alt prefix.
    {"F1 xterm", "\x1bOP", kb::F1, 0},
    {"F4 xterm", "\x1bOS", kb::F4, 0},
    {"F1 linux", "\x1b[[A", kb::F1, 0},
    {"F5 linux", "\x1b[[E", kb::F5, 0},
    {"F5", "\x1b[15~", kb::F5, 0},
    {"F6", "\x1b[17~", kb::F6, 0},
    {"F10", "\x1b[21~", kb::F10, 0},
    {"F11", "\x1b[23~", kb::F11, 0},
    {"F12", "\x1b[24~", kb::F12, 0},
    {"Shift+F1", "\x1b[1;2P", kb::ShiftF1, S},
    {"Shift+F3 linux", "\x1b[25~", 0x5600, S},
    {"Ctrl+F3", "\x1b[1;5R", 0x6000, C},
    {"Ctrl+F9", "\x1b[20;5~", 0x6600, C},
    {"Alt+F4", "\x1b[1;3S", 0x6B00, A},
    {"Alt+F7", "\x1b[18;3~", 0x6E00, A},
    {"Alt+F2 by Esc prefix", "\x1b\x1bOQ", 0x6900, A},
    {"Alt+F5 by Esc prefix linux", "\x1b\x1b[[E", 0x6C00, A},
    {"Shift+F12", "\x1b[24;2~", kb::ShiftF12, S},
    {"Ctrl+F11", "\x1b[23;5~", kb::CtrlF11, C},
    // Fallbacks and Alt.
    {"Esc 1 is F1",
     "\x1b"
     "1",
     kb::F1, 0},
    {"Esc 0 is F10",
     "\x1b"
     "0",
     kb::F10, 0},
    {"Esc x is Alt+X", "\x1bx", kb::AltX, A},
    {"Esc X is Alt+Shift+X", "\x1bX", kb::AltX, A | S},
    {"Alt+Space", "\x1b ", kb::AltSpace, A},
    {"Alt+Backspace", "\x1b\x7F", kb::AltBack, A},
    {"Alt+e acute", "\x1b\xC3\xA9", 0x0082, A},
    {"lone Esc", "\x1b", kb::Esc, 0},
    // modifyOtherKeys and CSI u.
    {"Ctrl+Return mok", "\x1b[27;5;13~", kb::CtrlEnter, C},
    {"Ctrl+Return csi u", "\x1b[13;5u", kb::CtrlEnter, C},
    {"Ctrl+Backspace mok", "\x1b[27;5;127~", kb::CtrlBack, C},
    {"Ctrl+a mok", "\x1b[27;5;97~", 0x1E01, C},
    {"Alt+x csi u", "\x1b[120;3u", kb::AltX, A},
    {"Ctrl+[ mok", "\x1b[27;5;91~", 0x1A1B, C},
    {"Shift+Tab csi u", "\x1b[9;2u", kb::ShiftTab, S},
    {"Esc csi u", "\x1b[27u", kb::Esc, 0},
    {"Alt+1 csi u", "\x1b[49;3u", kb::AltDigit(1), A},
    {"keypad Enter", "\x1bOM", kb::Enter, 0},
    {"keypad plus", "\x1bOk", 0x0D2B, S},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderKeys, ::testing::ValuesIn(kKeys), testing::PrintedName());

TEST(KeyDecoder, SingleByteCharsetPassesBytes) {
    // With utf8 off, 0x82 is already the CP437 code of é and passes unchanged; as UTF-8 it would
    // be a stray continuation byte.
    const auto events = Decode("\x82", {.escDelayMs = 250, .utf8 = false});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, 0x0082);
}

TEST(KeyDecoder, CharacterWithoutCp437CodeIsDroppedAndReported) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed(
        "a\xE2\x82\xAC"
        "b",
        0, events);  // a € b
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key.keyCode, 0x1E61);
    EXPECT_EQ(events[1].key.keyCode, 0x3062);
    // One for the whole character, not one for each of its three bytes. Taking the count also
    // resets it, hence the 0 next.
    EXPECT_EQ(decoder.takeUnmappedCount(), 1);
    EXPECT_EQ(decoder.takeUnmappedCount(), 0);
}

TEST(KeyDecoder, SequencesInOneReadAndSplitAcrossReads) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    // Three whole keys (Up, F1, x) and the start of a fourth, which the next two reads complete to
    // \x1b[1;5C, Ctrl+Right.
    decoder.feed("\x1b[A\x1bOPx\x1b[1", 0, events);
    decoder.feed(";5", 10, events);
    decoder.feed("C", 20, events);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].key.keyCode, kb::Up);
    EXPECT_EQ(events[1].key.keyCode, kb::F1);
    EXPECT_EQ(events[2].key.keyCode, 0x2D78);
    EXPECT_EQ(events[3].key.keyCode, kb::CtrlRight);
    // Nothing is pending any more, so there is nothing to wait for.
    EXPECT_FALSE(decoder.nextDeadline());
}

TEST(KeyDecoder, GarbageAndUnknownSequencesKeepFollowingKeys) {
    // Every row ends in a plain q, which must come through as 0x1071 whatever stands before it. In
    // the malformed UTF-8 row, 0xC3 calls for a continuation byte; q is not one and must not be
    // eaten with it.
    const std::pair<const char*, std::string> cases[] = {
        {"unknown final", "\x1b[99zq"},
        {"unknown tilde", "\x1b[99~q"},
        {"private reply", "\x1b[?1;2cq"},
        {"intermediate", "\x1b[1 qq"},
        {"control inside CSI", "\x1b[1\x01q"},
        {"focus report", "\x1b[Iq"},
        {"malformed utf-8", "\xFF\xC3q"},
        {"stray paste end", "\x1b[201~q"},
        {"kitty functional key", "\x1b[57399uq"},
        {"huge parameter", "\x1b[99999999999999999999;5Aq"},
    };
    for (const auto& [name, bytes] : cases) {
        const auto events = Decode(bytes);
        ASSERT_FALSE(events.empty()) << name;
        EXPECT_EQ(events.back().key.keyCode, 0x1071) << name;
        // The control byte inside the CSI sequence yields an event of its own before q; the other
        // rows yield q alone.
        const size_t expected = std::string_view(name) == "control inside CSI" ? 2u : 1u;
        EXPECT_EQ(events.size(), expected) << name;
    }
}

TEST(KeyDecoder, OverlongSequenceIsDroppedNotBuffered) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b[" + std::string(1000, '1'), 0, events);
    // 1002 bytes went in, so a bound of 80 shows that the digits are not being collected.
    EXPECT_LT(decoder.pendingSize(), 80u);
    decoder.feed("A", 1, events);
    ASSERT_EQ(events.size(), 1u);
    // The sequence was given up, so A is the typed capital letter and not the final byte that
    // would make it Up.
    EXPECT_EQ(events[0].key.keyCode, 0x1E41);
}

// The Esc delay edge: a byte that arrives before the delay runs out joins
// the Esc; at the delay the Esc stands alone.
class EscTimeout : public ::testing::Test {
  protected:
    // Passed to the decoder explicitly, so these tests do not depend on its default delay.
    static constexpr int kDelay = 250;
    KeyDecoder decoder{{.escDelayMs = kDelay, .utf8 = true}};
    std::vector<InputEvent> events;
};

TEST_F(EscTimeout, DeadlineIsDelayAfterEsc) {
    decoder.feed("\x1b", 1000, events);
    ASSERT_TRUE(decoder.nextDeadline());
    EXPECT_EQ(*decoder.nextDeadline(), 1000 + kDelay);
}

// The deadline itself counts as expired: with Esc at 1000, nothing comes at 1249 and Esc comes at
// 1250.
TEST_F(EscTimeout, JustBeforeNothingAtDeadlineEsc) {
    decoder.feed("\x1b", 1000, events);
    decoder.expire(1000 + kDelay - 1, events);
    EXPECT_TRUE(events.empty());
    decoder.expire(1000 + kDelay, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, kb::Esc);
    EXPECT_FALSE(decoder.nextDeadline());
}

TEST_F(EscTimeout, DigitJustBeforeDelayIsFunctionKey) {
    decoder.feed("\x1b", 1000, events);
    // At 1249 the Esc is still open, so the two bytes join to F10.
    decoder.feed("0", 1000 + kDelay - 1, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, kb::F10);
}

TEST_F(EscTimeout, DigitExactlyAtDelayIsEscThenDigit) {
    decoder.feed("\x1b", 1000, events);
    // feed checks the time before it takes the new byte: at 1250 the waiting Esc is released
    // first, with no call to expire, and 0 becomes a key of its own.
    decoder.feed("0", 1000 + kDelay, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key.keyCode, kb::Esc);
    EXPECT_EQ(events[1].key.keyCode, 0x0B30);
}

TEST_F(EscTimeout, LetterJustAfterDelayIsEscThenLetter) {
    decoder.feed("\x1b", 1000, events);
    decoder.feed("x", 1000 + kDelay + 1, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key.keyCode, kb::Esc);
    EXPECT_EQ(events[1].key.keyCode, 0x2D78);
}

TEST_F(EscTimeout, EscAfterKeyStartsItsOwnDelay) {
    decoder.feed("a\x1b", 1000, events);
    // The delay runs from the read that brought the Esc; the a before it was complete and waits
    // for nothing.
    EXPECT_EQ(*decoder.nextDeadline(), 1000 + kDelay);
    decoder.feed("x", 1100, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].key.keyCode, kb::AltX);
}

TEST_F(EscTimeout, TwoEscsThenTimeoutAreTwoEscs) {
    decoder.feed("\x1b\x1b", 0, events);
    // One call releases both, and the first Esc does not turn the second into an Alt key.
    decoder.expire(kDelay, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key.keyCode, kb::Esc);
    EXPECT_EQ(events[1].key.keyCode, kb::Esc);
}

TEST_F(EscTimeout, CutSequenceAtTimeout) {
    // Someone can type Esc [ as Alt+[, so this start becomes a key at the timeout. The longer
    // \x1b[1; below can only be a cut sequence and vanishes without an event.
    decoder.feed("\x1b[", 0, events);
    decoder.expire(kDelay, events);  // Alt+[ typed by hand
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, 0x1A00);
    events.clear();
    decoder.feed("\x1b[1;", 1000, events);
    decoder.expire(1000 + kDelay, events);
    EXPECT_TRUE(events.empty());
    decoder.feed("\xC3", 2000, events);  // half a UTF-8 character
    decoder.expire(2000 + kDelay, events);
    EXPECT_TRUE(events.empty());
    // The half character gives no key but is counted as unmapped; the cut escape sequences before
    // it added nothing to the count.
    EXPECT_EQ(decoder.takeUnmappedCount(), 1);
    EXPECT_EQ(decoder.pendingSize(), 0u);
}

struct MouseCase {
    const char* name;
    std::string bytes;
    MouseInput::Kind kind;
    // Zero-based cell, while the reports count from 1: column 10, row 5 becomes 9, 4.
    int x, y;
    uint8_t buttons, shift;
};

TEST(KeyDecoder, SgrMouse) {
    using K = MouseInput::Kind;
    // The first SGR number is a bit field: the low two bits give the button (0 left, 1 middle, 2
    // right, 3 none), 4 is Shift, 8 Alt, 16 Ctrl, 32 motion and 64 the wheel. So 12 is Shift+Alt
    // with left, and 35 is motion with no button. The x10 form sends single bytes offset by 32
    // instead: 37 is column 5, hence x 4.
    const MouseCase cases[] = {
        {"left press", "\x1b[<0;10;5M", K::Down, 9, 4, kLeftButton, 0},
        {"right press", "\x1b[<2;1;1M", K::Down, 0, 0, kRightButton, 0},
        {"middle press", "\x1b[<1;80;25M", K::Down, 79, 24, kMiddleButton, 0},
        {"ctrl left press", "\x1b[<16;3;3M", K::Down, 2, 2, kLeftButton, kCtrlShift},
        {"shift alt press", "\x1b[<12;3;3M", K::Down, 2, 2, kLeftButton, kShiftLeft | kAltShift},
        {"wheel up", "\x1b[<64;4;4M", K::WheelUp, 3, 3, 0, 0},
        {"wheel down", "\x1b[<65;4;4M", K::WheelDown, 3, 3, 0, 0},
        {"motion no button", "\x1b[<35;7;8M", K::Move, 6, 7, 0, 0},
        {"x10 press", std::string("\x1b[M") + char(32) + char(33 + 4) + char(33 + 2), K::Down, 4, 2,
         kLeftButton, 0},
    };
    for (const MouseCase& c : cases) {
        const auto events = Decode(c.bytes);
        ASSERT_EQ(events.size(), 1u) << c.name;
        ASSERT_EQ(events[0].type, InputEvent::Type::Mouse) << c.name;
        const MouseInput& m = events[0].mouse;
        EXPECT_EQ(m.kind, c.kind) << c.name;
        EXPECT_EQ(m.x, c.x) << c.name;
        EXPECT_EQ(m.y, c.y) << c.name;
        EXPECT_EQ(m.buttons, c.buttons) << c.name;
        EXPECT_EQ(m.shiftState, c.shift) << c.name;
    }
}

TEST(KeyDecoder, MouseDragAndReleaseTrackButtons) {
    // A final M is a press or motion, a final m a release. Code 32 is motion with the left button
    // held, so the Move still carries kLeftButton, and the release that follows clears it.
    const auto events = Decode("\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<0;6;5m\x1b[<65;1;1m");
    ASSERT_EQ(events.size(), 3u);  // the wheel's release report is no event
    EXPECT_EQ(events[1].mouse.kind, MouseInput::Kind::Move);
    EXPECT_EQ(events[1].mouse.buttons, kLeftButton);
    EXPECT_EQ(events[2].mouse.kind, MouseInput::Kind::Up);
    EXPECT_EQ(events[2].mouse.buttons, 0);
    EXPECT_EQ(events[2].mouse.x, 5);
}

TEST(KeyDecoder, BracketedPasteIsOneEventInCp437) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    // The read ends between the two bytes of é, which must still be joined inside the paste.
    decoder.feed("x\x1b[200~caf\xC3", 0, events);
    decoder.feed("\xA9\r\x1b[A\x1b", 1500, events);  // slow: no Esc timeout inside a paste
    // The end marker \x1b[201~ arrives in three reads, starting with the Esc that closed the
    // previous one.
    decoder.feed("[20", 3000, events);
    decoder.feed("1~y", 4500, events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key.keyCode, 0x2D78);
    ASSERT_EQ(events[1].type, InputEvent::Type::Paste);
    // Inside a paste, \x1b[A stays text and is not decoded as Up; é arrives as its CP437 byte
    // 0x82.
    EXPECT_EQ(events[1].paste, "caf\x82\r\x1b[A");
    EXPECT_EQ(events[2].key.keyCode, 0x1579);
}

// What CP437 lacks is left out, never '?' (a wildcard in a path), and
// named once each; a paste of nothing else still tells.
TEST(KeyDecoder, APasteDropsWhatCp437LacksAndNamesItOnce) {
    const struct {
        std::string pasted;
        std::string text;
        // In order of first appearance and without repeats: the first row holds € twice but lists
        // it once. Its final '?' was in the pasted text itself, so it stays.
        std::vector<char32_t> lacking;
    } cases[] = {
        {"5\xE2\x82\xAC \xE2\x80\x9C"
         "c\xC5\x93ur\xE2\x80\x9D \xE2\x82\xAC?",
         "5 cur ?",
         {U'\u20AC', U'\u201C', U'\u0153', U'\u201D'}},
        {"\xE2\x82\xAC", "", {U'\u20AC'}},
        {"\xE2\x99\xAA", "", {U'\u266A'}},  // ♪ is no line break
        {"caf\xC3\xA9", "caf\x82", {}},
    };
    for (const auto& c : cases) {
        const auto events = Decode("\x1b[200~" + c.pasted + "\x1b[201~");
        ASSERT_EQ(events.size(), 1u) << c.pasted;
        EXPECT_EQ(events[0].paste, c.text) << c.pasted;
        EXPECT_EQ(events[0].pasteLacking, c.lacking) << c.pasted;
    }
}

TEST(KeyDecoder, PasteWithoutEndMarkerEndsAfterSilence) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b[200~abc\x1b[20", 0, events);
    ASSERT_TRUE(decoder.nextDeadline());
    // The silence closes the paste, and the unfinished end marker is kept as part of the text,
    // since it never turned out to be one.
    decoder.expire(*decoder.nextDeadline(), events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].paste, "abc\x1b[20");
    events.clear();
    decoder.feed("q", *decoder.nextDeadline() + 1, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, 0x1071);
}

}  // namespace
}  // namespace vx
