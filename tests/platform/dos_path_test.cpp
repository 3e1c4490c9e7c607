/*
 * Pins down path handling that works on the text alone, with tables of DOS and host spellings run
 * through the predicates, the splitter, the expander and the small helpers. Both separators are
 * accepted on input, while split and expanded results use '/' and an upper-case drive letter. A
 * path with a drive letter counts as absolute even when no separator follows the colon.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// C:demo.mnu is absolute with root C:/, so there is no current directory per drive. A digit before
// the colon makes no drive, which leaves 1:x relative.
TEST(DosPath, Predicates) {
    struct Case {
        const char* path;
        bool absolute, root;
        const char* rootOf;
    } cases[] = {
        {"", false, false, ""},
        {"demo.mnu", false, false, ""},
        {".\\sub\\x", false, false, ""},
        {"..", false, false, ""},
        {"/", true, true, "/"},
        {"\\", true, true, "/"},
        {"//", true, true, "/"},
        {"/usr/lib", true, false, "/"},
        {"\\VELKOR6\\DEMO.MNU", true, false, "/"},
        {"C:", true, true, "C:/"},
        {"c:\\", true, true, "C:/"},
        {"C:/", true, true, "C:/"},
        {"C:\\VELKOR6", true, false, "C:/"},
        {"C:demo.mnu", true, false, "C:/"},
        {"1:x", false, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(IsRelativePath(c.path), !c.absolute) << c.path;
        EXPECT_EQ(IsRootPath(c.path), c.root) << c.path;
        EXPECT_EQ(RootOfPath(c.path), c.rootOf) << c.path;
    }
}

// The directory part keeps its final separator, so joining the three parts gives the path back
// with '/' separators. The last dot decides: a.b.mnu splits into a.b and .mnu, while .profile is
// all extension with an empty name.
TEST(DosPath, SplitKeepsTheDotOfTheLastComponentOnly) {
    struct Case {
        const char* path;
        PathParts parts;
    } cases[] = {
        {"C:\\VELKOR6\\DEMO.MNU", {"C:/VELKOR6/", "DEMO", ".MNU"}},
        {"/srv/a.b/readme", {"/srv/a.b/", "readme", ""}},
        {"a.b.mnu", {"", "a.b", ".mnu"}},
        {"dir\\", {"dir/", "", ""}},
        {"C:x.txt", {"C:", "x", ".txt"}},
        {"C:", {"C:", "", ""}},
        {".profile", {"", "", ".profile"}},
        {"name.", {"", "name", "."}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.directory, c.parts.directory) << c.path;
        EXPECT_EQ(parts.name, c.parts.name) << c.path;
        EXPECT_EQ(parts.extension, c.parts.extension) << c.path;
    }
    EXPECT_EQ(JoinPathParts(SplitPath("C:\\A\\B.TXT")), "C:/A/B.TXT");
}

// A relative path is appended to the current directory, with or without its final separator, and
// then "." and ".." are folded. From /home/ana/, "..\x" drops ana and gives /home/x. An absolute
// path ignores the current directory.
TEST(DosPath, ExpandAgainstTheCurrentDirectory) {
    struct Case {
        const char* path;
        const char* current;
        const char* expanded;
    } cases[] = {
        {"demo.mnu", "/home/ana/", "/home/ana/demo.mnu"},
        {"Demo.Mnu", "/home/ana", "/home/ana/Demo.Mnu"},  // case kept
        {"sub\\x.txt", "/home/ana/", "/home/ana/sub/x.txt"},
        {"..\\x", "/home/ana/", "/home/x"},
        {"..", "/home/ana/", "/home"},
        {"../../../..", "/home/ana/", "/"},  // never above the root
        {"./a/./b/", "/w/", "/w/a/b/"},      // trailing separator kept
        {"", "/w/", "/w/"},
        {"/etc//passwd", "/w/", "/etc/passwd"},
        {"C:\\VELKOR6\\..\\DATA\\F.REC", "/w/", "C:/DATA/F.REC"},
        {"c:", "/w/", "C:/"},
        {"C:x", "/w/", "C:/x"},
        {"x", "D:\\DATA\\", "D:/DATA/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandPath(c.path, c.current), c.expanded) << c.path;
}

TEST(DosPath, SmallHelpers) {
    EXPECT_EQ(WithoutTrailingSeparator("C:\\A\\"), "C:\\A");
    // The separator of a root is part of the root and stays.
    EXPECT_EQ(WithoutTrailingSeparator("C:\\"), "C:\\");
    EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
    EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
    // A backslash already at the end counts as the separator, so no second one is added.
    EXPECT_EQ(WithTrailingSeparator("C:\\a\\"), "C:\\a\\");
    EXPECT_TRUE(HasWildcards("C:\\*.MNU"));
    EXPECT_TRUE(HasWildcards("a?"));
    EXPECT_FALSE(HasWildcards("C:\\DEMO.MNU"));
    EXPECT_TRUE(NamesNullDevice("NUL"));
    // Only the last component counts, in either case. An extension, a longer name or a further
    // component makes it an ordinary path.
    EXPECT_TRUE(NamesNullDevice("c:\\temp\\nul"));
    EXPECT_FALSE(NamesNullDevice("NUL.TXT"));
    EXPECT_FALSE(NamesNullDevice("NULL"));
    EXPECT_FALSE(NamesNullDevice("NUL\\x"));
}

}  // namespace
}  // namespace vx
