#include "catalogue/string_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

constexpr const char* kAsciiReport = " Signe: %c Decimal: %0#%3d Hexa: %0#%02x";

TEST(StringFormat, AsciiReportShowsOneValueThreeWays) {
    EXPECT_EQ(FormatString(kAsciiReport, {65}), " Signe: A Decimal:  65 Hexa: 41");
    EXPECT_EQ(FormatString(kAsciiReport, {0xDB}), " Signe: \xDB Decimal: 219 Hexa: DB");
    EXPECT_EQ(FormatString(kAsciiReport, {0}), std::string(" Signe: \0 Decimal:   0 Hexa: 00", 31));
    EXPECT_EQ(FormatString(kAsciiReport, {FormatArg::Character(7)}),
              " Signe: \x07 Decimal:   7 Hexa: 07");
}

TEST(StringFormat, Fields) {
    struct Case {
        std::string format;
        std::vector<FormatArg> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"Le fichier %s n'existe pas", {"A.MNU"}, "Le fichier A.MNU n'existe pas"},
        {"Ligne %d", {42}, "Ligne 42"},
        {"%dKb, %dKb", {640, -3}, "640Kb, -3Kb"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"[%05d]", {-42}, "[-0042]"},
        {"[%2d]", {12345}, "[12345]"},  // a width never cuts
        {"[%x]", {255}, "[FF]"},
        {"[%x]", {-1}, "[FFFFFFFF]"},
        {"[%08x]", {0xBEEF}, "[0000BEEF]"},
        {"[%6s]", {"ab"}, "[    ab]"},
        {"[%-6s]", {"ab"}, "[ab    ]"},
        {"[%06s]", {"ab"}, "[    ab]"},  // zeros fill numbers only
        {"[%3c]", {'x'}, "[  x]"},
        {"100%%", {}, "100%"},
        {"%s et %s", {"a", "b"}, "a et b"},
        {"%1#%s %0#%s", {"a", "b"}, "b a"},
        {"%D %X", {10, 10}, "10 A"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatString(c.format, c.args), c.out) << c.format;
}

TEST(StringFormat, WrongKindsAndMissingArgumentsGiveHarmlessFields) {
    struct Case {
        std::string format;
        std::vector<FormatArg> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"%d", {'A'}, "65"},     // a character's code
        {"%x", {'\xFF'}, "FF"},  // codes are unsigned
        {"%c", {0x141}, "A"},    // the low byte of a number
        {"%s", {42}, "42"},
        {"%s", {'A'}, "A"},
        {"[%d]", {"text"}, "[]"},  // a text is never read as a number
        {"[%4x]", {"text"}, "[    ]"},
        {"[%c]", {"text"}, "[]"},
        {"%s %s", {"a"}, "a "},  // past the last argument
        {"[%3d]", {}, "[   ]"},
        {"%9#[%d]", {1}, "[]"},  // an index past the end
        {"%s%0#%s", {"a"}, "aa"},
        {"50% off", {1}, "50% off"},  // an unknown conversion stands as written
        {"%q%d", {1}, "%q1"},
        {"end %", {1}, "end %"},
        {"end %-05", {1}, "end %-05"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatString(c.format, c.args), c.out) << c.format;
}

TEST(StringFormat, HostileWidthsStayShort) {
    EXPECT_EQ(FormatString("%999999999999999999999d", {1}), std::string(254, ' ') + "1");
    EXPECT_EQ(FormatString("%-999999999s|", {"a"}).size(), 255u);
    EXPECT_EQ(FormatString("%99999999999999#%d", {1}), "");
    const std::string longText(1000, 'x');
    EXPECT_EQ(FormatString("%s%s%s", {longText, longText, longText}), std::string(255, 'x'));
    std::string manyFields;
    for (int i = 0; i < 200; ++i) manyFields += "%200d";
    EXPECT_EQ(FormatString(manyFields, {1}).size(), 255u);
}

}  // namespace
}  // namespace vx
