/*
 * Checks the one-line text form that carries a run's parameters and named values, and the
 * recognition of references to such values. Encoding followed by decoding must give back equal
 * values whatever bytes they hold, while malformed text must give no values and a precise error.
 * The reference test is separate: it looks for a name at a given position in a text.
 */
#include "exec/run_values.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(RunValues, EveryByteSurvives) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    // The parameter %41 looks like an escape already. Its percent must be encoded too, or it would
    // come back as A.
    const RunValues values{{"a b", "", all, "%41"}, {{"G1", "x;y"}, {"PASSWORD", all}}};
    const std::string encoded = EncodeRunValues(values);
    EXPECT_EQ(encoded.find_first_not_of(
                  "v1 =%ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/,:+@"),
              std::string::npos);
    const DecodedRunValues decoded = DecodeRunValues(encoded);
    ASSERT_TRUE(decoded.values) << decoded.error;
    EXPECT_EQ(*decoded.values, values);
    EXPECT_EQ(EncodeRunValues({{"a b"}, {{"P3", "%"}}}), "v1 ARG=a%20b P3=%25");
}

// Items are split at single blanks, so a second blank makes an empty item and G1=a b leaves a
// stray b, both without '='. Bytes outside the plain set must arrive escaped, as the bare
// semicolon shows.
TEST(RunValues, MalformedTextIsRefused) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "unknown form (expected v1 first)"},
        {"v2 ARG=x", "unknown form (expected v1 first)"},
        {"v1 ARG", "an item without '='"},
        {"v1  ARG=x", "an item without '='"},
        {"v1 ARG=%4", "a badly encoded value for ARG"},
        {"v1 ARG=%zz", "a badly encoded value for ARG"},
        {"v1 G1=a b", "an item without '='"},
        {"v1 G1=a;b", "a badly encoded value for G1"},
        {"v1 G0=x", "an unknown key"},
        {"v1 HOME=x", "an unknown key"},
        {"v1 G1=x G1=y", "G1 given twice"},
    };
    for (const auto& c : cases) {
        const DecodedRunValues decoded = DecodeRunValues(c.text);
        EXPECT_FALSE(decoded.values) << c.text;
        EXPECT_EQ(decoded.error, c.error) << c.text;
    }
    // The form mark alone is a valid, empty set. Below, lower-case hex digits are accepted: 4a is
    // J.
    EXPECT_TRUE(DecodeRunValues("v1").values);
    EXPECT_EQ(DecodeRunValues("v1 ARG=%4a").values->parameters[0], "J");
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
    };
    for (const auto& c : cases) {
        // The position is that of the percent itself, 1 in x%p9y. The name comes back in upper
        // case, and text after it does not matter: %PassWordX still gives PASSWORD.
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
