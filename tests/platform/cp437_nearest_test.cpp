#include "platform/cp437_nearest.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Cp437Nearest, ShownTextTakesTheNearestForm) {
    struct Case {
        const char* utf8;
        const char* nearest;
        const char* oneCharacter;
    } cases[] = {
        {"\xC3\x80 la carte", "A la carte", "A la carte"},  // À
        {"c\xC5\x93ur", "coeur", "c?ur"},                   // œ
        {"l\xE2\x80\x99x", "l'x", "l'x"},                   // ’
        {"\xE2\x80\x9Cx\xE2\x80\x9D", "\"x\"", "\"x\""},    // “ ”
        {"a\xE2\x80\x93"
         "b\xE2\x80\x94"
         "c",
         "a-b-c", "a-b-c"},                               // – —
        {"suite\xE2\x80\xA6", "suite...", "suite?"},      // …
        {"5 \xE2\x82\xAC", "5 EUR", "5 ?"},               // €
        {"\xE2\x99\xAA", "?", "?"},                       // ♪: never a CR
        {"\xE4\xB8\xAD", "?", "?"},                       // no nearest form
        {"\xC3\xA9t\xC3\xA9", "\x82t\x82", "\x82t\x82"},  // CP437 has é
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp437Shown(c.utf8).text, c.nearest) << c.utf8;
        EXPECT_EQ(Utf8ToCp437Shown(c.utf8, ShownForm::OneCharacter).text, c.oneCharacter) << c.utf8;
    }
    const Cp437Conversion euro = Utf8ToCp437Shown("x\xE2\x82\xAC\xC5\x93");
    EXPECT_FALSE(euro.lossless);
    EXPECT_EQ(euro.firstLacking, U'\u20AC');
    EXPECT_TRUE(Utf8ToCp437Shown("plain").lossless);
}

// Every nearest form is plain text of the code page: no control code, and
// nothing that converts back to what it replaced.
TEST(Cp437Nearest, FormsArePrintableAscii) {
    for (char32_t cp = 0x80; cp < 0x3000; ++cp) {
        const std::string_view form = NearestCp437Form(cp);
        if (form.empty()) continue;
        EXPECT_FALSE(UnicodeToCp437Text(cp)) << uint32_t(cp) << " is in the code page";
        for (const char c : form) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << uint32_t(cp);
    }
}

}  // namespace
}  // namespace vx
