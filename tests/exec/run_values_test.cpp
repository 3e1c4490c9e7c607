/*
 * Checks the text form in which RunValues reach velkorix-cmd, and the search for % references in a
 * line. Encoding then decoding must give back the same values, and malformed text must be refused
 * with a reason. The text is a v2 marker followed by key=value items, one blank apart, with FD in
 * decimal and the other values in hexadecimal.
 */
#include "exec/run_values.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Every byte survives, and none of a value reads as itself: a password in
// the environment of velkorix-cmd is not there as text.
TEST(RunValues, EveryByteSurvivesAndNoneReadsAsText) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    // The empty parameter must come back as a parameter rather than vanish, and %41 as those three
    // characters, not as a decoded A.
    const RunValues values{{"a b", "", all, "%41"},
                           {{"G1", "x;y"}, {"PASSWORD", all}, {EnvironmentKey("HOME"), "/h"}},
                           9};
    const std::string encoded = EncodeRunValues(values);
    const DecodedRunValues decoded = DecodeRunValues(encoded);
    ASSERT_TRUE(decoded.values) << decoded.error;
    EXPECT_EQ(*decoded.values, values);
    EXPECT_EQ(EncodeRunValues({{"a b"}, {{"P3", "%"}, {"PASSWORD", "secret"}}, 9}),
              "v2 FD=9 ARG=612062 P3=25 PASSWORD=736563726574");
    // No FD item is written when no descriptor is set. An environment name becomes E plus its
    // bytes in hexadecimal: HOME is 48 4F 4D 45.
    EXPECT_EQ(EncodeRunValues({{}, {{EnvironmentKey("HOME"), "x"}}}), "v2 E484F4D45=78");
}

TEST(RunValues, MalformedTextIsRefused) {
    // Each byte takes two upper-case digits, so 4 and 4a are refused while 4A below gives J. A
    // doubled blank makes an empty item, hence the message about a missing '='.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "unknown form (expected v2 first)"},
        {"v1 ARG=x", "unknown form (expected v2 first)"},
        {"v2 ARG", "an item without '='"},
        {"v2  ARG=78", "an item without '='"},
        {"v2 ARG=4", "a badly encoded value for ARG"},
        {"v2 ARG=zz", "a badly encoded value for ARG"},
        {"v2 ARG=4a", "a badly encoded value for ARG"},
        {"v2 ARG=a%20b", "a badly encoded value for ARG"},
        {"v2 G1=61 62", "an item without '='"},
        {"v2 G0=78", "an unknown key"},
        {"v2 HOME=78", "an unknown key"},
        {"v2 E=78", "an unknown key"},
        {"v2 E4=78", "an unknown key"},
        {"v2 G1=78 G1=79", "G1 given twice"},
        {"v2 FD=x", "a bad or second FD"},
        {"v2 FD=", "a bad or second FD"},
        {"v2 FD=-1", "a bad or second FD"},
        {"v2 FD=9 FD=8", "a bad or second FD"},
        {"v2 FD=99999", "a bad or second FD"},
    };
    for (const auto& c : cases) {
        const DecodedRunValues decoded = DecodeRunValues(c.text);
        EXPECT_FALSE(decoded.values) << c.text;
        EXPECT_EQ(decoded.error, c.error) << c.text;
    }
    ASSERT_TRUE(DecodeRunValues("v2").values);
    // The marker alone is valid, and -1 stands for no descriptor given.
    EXPECT_EQ(DecodeRunValues("v2").values->batchDescriptor, -1);
    EXPECT_EQ(DecodeRunValues("v2 ARG=4A").values->parameters[0], "J");
}

// One environment string holds at most 128 KiB: a value twice as long
// once encoded does not fit.
TEST(RunValues, TheChannelFitsOneEnvironmentString) {
    // What is left for the digits of G1 once the variable's name, the items before the value and
    // the closing NUL are taken off. Each byte needs two digits, so room / 2 bytes fit and one
    // more does not.
    const std::size_t room = kEnvironmentStringMax - std::string("VELKORIX_RUN_VALUES=").size() -
                             std::string("v2 FD=9 G1=").size() - 1;
    EXPECT_TRUE(RunValuesFit({{}, {{"G1", std::string(room / 2, 'x')}}, 9}));
    EXPECT_FALSE(RunValuesFit({{}, {{"G1", std::string(room / 2 + 1, 'x')}}, 9}));
}

TEST(RunValues, ReferencesInAnyCase) {
    const struct {
        const char* text;
        std::size_t at;
        const char* name;  // nullptr: none
    } cases[] = {
        {"%G1", 0, "G1"},
        {"x%p9y", 1, "P9"},
        {"%password", 0, "PASSWORD"},
        {"%PassWordX", 0, "PASSWORD"},
        {"%G0", 0, nullptr},
        {"%G", 0, nullptr},
        {"%PASSWOR", 0, nullptr},
        {"%1", 0, nullptr},
        {"G1", 0, nullptr},
        // %NAME%: up to the next %, with no blank or line end.
        {"%HOME%", 0, "E484F4D45"},
        {"%G1X%", 0, "G1"},
        {"%G0%", 0, "E4730"},
        {"%\"%1", 0, "E22"},
        {"%1X%", 0, nullptr},
        {"%A B%", 0, nullptr},
        {"%AB", 0, nullptr},
        {"%%", 0, nullptr},
    };
    // The fixed names win over the %NAME% form: %G1X% is G1 followed by text. G0 is no such name,
    // so %G0% is read as an environment name, 47 30 in hexadecimal.
    for (const auto& c : cases) {
        const std::optional<ValueReference> found = ValueReferenceAt(c.text, c.at);
        if (c.name == nullptr) {
            EXPECT_FALSE(found) << c.text;
        } else {
            ASSERT_TRUE(found) << c.text;
            EXPECT_EQ(found->name, c.name);
        }
    }
}

}  // namespace
}  // namespace vx
