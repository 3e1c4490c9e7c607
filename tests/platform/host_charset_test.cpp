/*
 * Checks how the host charset is chosen from environment variables and what conversion to and from
 * CP437 does under each choice. Detection takes a lookup function, so the cases supply their own
 * variables and leave the process environment alone. Conversion depends on a global setting, which
 * the tests override for a scope.
 */
#include "platform/host_charset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../harness/host_overrides.h"

namespace vx {
namespace {

// The first variable that is set and not empty decides, in the order VELKORIX_CHARSET, LC_ALL,
// LC_CTYPE, LANG. With none of them the result is Bytes.
TEST(HostCharset, DetectedFromOverrideThenLocale) {
    struct Case {
        std::map<std::string, std::string> env;
        HostCharset expected;
    } cases[] = {
        {{}, HostCharset::Bytes},
        {{{"VELKORIX_CHARSET", "utf-8"}}, HostCharset::Utf8},
        {{{"VELKORIX_CHARSET", "UTF8"}, {"LANG", "C"}}, HostCharset::Utf8},
        {{{"VELKORIX_CHARSET", "cp437"}, {"LANG", "C.UTF-8"}}, HostCharset::Bytes},
        {{{"VELKORIX_CHARSET", ""}, {"LANG", "C.UTF-8"}}, HostCharset::Utf8},
        {{{"LANG", "C.UTF-8"}}, HostCharset::Utf8},
        {{{"LANG", "C"}}, HostCharset::Bytes},
        {{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, HostCharset::Bytes},  // LC_ALL rules
        {{{"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, HostCharset::Utf8},
        // A locale that is not installed is judged by its name.
        {{{"LANG", "xx_NOWHERE.utf8"}}, HostCharset::Utf8},
        {{{"LANG", "xx_NOWHERE.ISO-8859-1"}}, HostCharset::Bytes},
    };
    for (const auto& c : cases) {
        // Like getenv, gives null for an unset variable. The pointer it returns belongs to c.env,
        // which outlives the call to DetectHostCharset.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string label;
        for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
        EXPECT_EQ(DetectHostCharset(lookup), c.expected) << label;
    }
}

TEST(HostCharset, ConvertsOnlyWhenHostIsUtf8) {
    {
        // Confined to this block so that its override ends before the one for Bytes begins.
        testing::ScopedHostCharset utf8(HostCharset::Utf8);
        EXPECT_EQ(Cp437ToHost("caf\x82"), "café");
        const auto name = HostToCp437("café");
        EXPECT_EQ(name.text, "caf\x82");
        EXPECT_TRUE(name.lossless);
        const auto euro = HostToCp437("prix€");
        // One '?' replaces the whole three-byte euro sign.
        EXPECT_EQ(euro.text, "prix?");
        EXPECT_FALSE(euro.lossless);
    }
    testing::ScopedHostCharset bytes(HostCharset::Bytes);
    EXPECT_EQ(Cp437ToHost("caf\x82"), "caf\x82");
    const auto raw = HostToCp437("caf\xC3\xA9");
    // In Bytes mode the two bytes stay two characters, and the result counts as lossless because
    // nothing was replaced.
    EXPECT_EQ(raw.text, "caf\xC3\xA9");
    EXPECT_TRUE(raw.lossless);
}

}  // namespace
}  // namespace vx
