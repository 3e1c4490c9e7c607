/*
 * Checks the conversions between CP437 bytes, Unicode and UTF-8, the test for UTF-8 text, and
 * upper-casing. Two views of the code page run through the tests: as glyphs, the control codes
 * have pictures, while as text they remain controls. Conversions to CP437 put "?" for what is
 * lacking and report the loss beside the text.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Cp437, GlyphsAndTextMappingDifferOnlyInControls) {
    EXPECT_EQ(Cp437Glyph(0x01), U'\u263A');
    EXPECT_EQ(Cp437Glyph(0x7F), U'\u2302');
    EXPECT_EQ(Cp437Glyph(0x00), U' ');
    EXPECT_EQ(Cp437ToUnicode(0x0D), U'\r');
    EXPECT_EQ(Cp437ToUnicode(0x82), U'é');
    EXPECT_EQ(Cp437Glyph(0xC4), U'\u2500');
    EXPECT_EQ(Cp437Glyph(0xFF), U'\u00A0');
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
    for (int code = 0; code < 256; ++code) {
        // Code 0 is shown as a blank, and a blank maps back to 32, so it is the one code whose
        // glyph does not return to itself.
        EXPECT_EQ(UnicodeToCp437(Cp437Glyph(uint8_t(code))).value_or(0xFF), code == 0 ? ' ' : code)
            << code;
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(uint8_t(code))), uint8_t(code)) << code;
    }
}

TEST(Cp437, Utf8ConversionMarksLoss) {
    const std::string cp437 = "\x82t\x82";  // été
    EXPECT_EQ(Cp437ToUtf8(cp437), "été");
    const auto back = Utf8ToCp437("été");
    EXPECT_EQ(back.text, cp437);
    EXPECT_TRUE(back.lossless);
    const auto euro = Utf8ToCp437("5 €");
    EXPECT_EQ(euro.text, "5 ?");
    EXPECT_FALSE(euro.lossless);
    const auto broken = Utf8ToCp437("a\xC3");
    // The sequence is cut off after its lead byte, which yields a single "?" and counts as loss.
    EXPECT_EQ(broken.text, "a?");
    EXPECT_FALSE(broken.lossless);
}

// As text, a code point that CP437 shows only as a control code's glyph is
// lacking: ♪ (the glyph of CR) must not end a line, nor ☺ or ⌂ become controls.
TEST(Cp437, GlyphsOfControlCodesAreLackingInText) {
    for (const char32_t glyph : {U'\u266A', U'\u263A', U'\u25D9', U'\u2302', U'\u2192'}) {
        // The text conversion refuses these glyphs, while the general one on the next line still
        // finds their codes.
        EXPECT_FALSE(UnicodeToCp437Text(glyph)) << uint32_t(glyph);
        EXPECT_TRUE(UnicodeToCp437(glyph)) << uint32_t(glyph);  // keys and the catalogue
    }
    for (const char32_t kept : {U'\t', U'\r', U'\n', U'\u0001', U'\u007F', U'\u00E9'})
        EXPECT_EQ(UnicodeToCp437Text(kept), UnicodeToCp437(kept)) << uint32_t(kept);
    const Cp437Conversion note = Utf8ToCp437("a\xE2\x99\xAA\xE2\x82\xAC");
    EXPECT_EQ(note.text, "a??");
    // Both characters are lacking and each gives one "?", but firstLacking keeps the note and is
    // not overwritten by the euro sign.
    EXPECT_EQ(note.firstLacking, U'\u266A');
    EXPECT_FALSE(Utf8ToCp437("\xC3\xA9").firstLacking);
    // The hexadecimal number is padded to four digits, as in U+00E9, and grows to five when
    // needed.
    EXPECT_EQ(CodePointName(U'\u20AC'), "U+20AC");
    EXPECT_EQ(CodePointName(U'\u00E9'), "U+00E9");
    EXPECT_EQ(CodePointName(U'\U0001F600'), "U+1F600");
}

TEST(Cp437, Utf8DetectionNeedsAMultiByteSequence) {
    EXPECT_TRUE(LooksLikeUtf8Text("caf\xC3\xA9\r\n"));
    // Plain ASCII is valid UTF-8 too, but gives no evidence for it, so the answer is no.
    EXPECT_FALSE(LooksLikeUtf8Text("plain ascii"));
    EXPECT_FALSE(LooksLikeUtf8Text("caf\x82"));            // CP437 é
    // One stray byte is enough to reject a text that also holds a good sequence.
    EXPECT_FALSE(LooksLikeUtf8Text("\xC3\xA9 and \xE9"));  // mixed
    EXPECT_FALSE(LooksLikeUtf8Text("\xC0\x80"));           // overlong
}

TEST(Cp437, UpperCaseFollowsTheFixedTable) {
    struct Case {
        uint8_t in, out;
    } cases[] = {{'a', 'A'},   {'z', 'Z'},  {0x82, 0x90}, {0x83, 'A'},  {0x81, 0x9A}, {0x87, 0x80},
                 {0xA4, 0xA5}, {0xA7, 'O'}, {0x9B, 0x9B}, {0xA8, 0xA8}, {'1', '1'},   {0xE1, 0xE1}};
    for (const auto& c : cases) EXPECT_EQ(Cp437UpperCase(c.in), c.out) << int(c.in);
    EXPECT_EQ(Cp437UpperCase(std::string("\x82t\x82")), "\x90T\x90");
}

}  // namespace
}  // namespace vx
