/*
 * Runs MatchesWildcard over a table of patterns and names, without touching the disk. The star may
 * run across dots, so "*.MNU" takes "a.b.mnu" but not "demo.mnu.bak", whose end differs. Letter
 * case is ignored, for CP437 letters as well.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// The last row is about time as much as the result: the name has no "b", and a matcher that tried
// all ways to share its long run of "a" among the stars would take far too long.
TEST(Wildcard, FollowsTheDosRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "demo.mnu", true},
        {"*.*", "README", true},  // with or without a dot
        {"*.*", ".profile", true},
        {"*.*", "a.b.c", true},
        {"*", "demo.mnu", true},
        {"*.MNU", "demo.mnu", true},
        {"*.MNU", "a.b.mnu", true},
        {"*.MNU", "DEMO.MNU", true},
        {"*.MNU", "demo.mnu.bak", false},
        {"*.MNU", "demo.mn", false},
        {"*.MNU", "mnu", false},
        {"*.mnu", "DEMO.MNU", true},
        {"D*.*", "demo", true},
        {"D*.*", "odd", false},
        {"?.TXT", "a.txt", true},
        {"?.TXT", "ab.txt", false},
        {"?.TXT", ".txt", false},  // '?' is exactly one character
        {"A?C", "abc", true},
        {"A?C", "ac", false},
        {"*.", "readme", true},  // no extension only
        {"*.", "readme.txt", false},
        {"DEMO.MNU", "demo.mnu", true},
        {"DEMO.MNU", "demo.mnux", false},
        {"\x90T\x90.TXT", "\x82t\x82.txt", true},  // été: CP437 upper case
        {"*A*B*C*D*E*F*G*.*", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.x",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

}  // namespace
}  // namespace vx
