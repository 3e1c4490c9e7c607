/*
 * Checks how a drive map is read from its text form, how it is searched in both directions, and
 * when a mapped drive counts as existing. Parsing and lookup work on the text alone, whereas the
 * existence test looks at real entries through a temporary override of the map.
 */
#include "platform/drive_map.h"

#include <gtest/gtest.h>

#include "../harness/host_overrides.h"
#include "../harness/temp_dir.h"

namespace vx {
namespace {

TEST(DriveMap, ParsesEntriesAndSkipsMalformedOnes) {
    const DriveMap map = DriveMap::Parse(
        "C=/srv/velkor6; d = /mnt/data/ ;E=relative;FF=/x;=/y;G;H=;I=/;C=/other;J=/a=b");
    struct Case {
        char letter;
        std::optional<std::string> root;
    } cases[] = {
        {'C', "/srv/velkor6"},                      // first entry for a letter wins
        {'c', "/srv/velkor6"}, {'D', "/mnt/data"},  // blanks and trailing '/' dropped
        {'E', std::nullopt},   {'F', std::nullopt}, {'G', std::nullopt},
        {'H', std::nullopt},   {'I', "/"},          {'J', "/a=b"},
        {'Z', std::nullopt},   {'1', std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(map.RootOf(c.letter), c.root) << c.letter;
    EXPECT_EQ(map.Letters(), (std::vector<char>{'C', 'D', 'I', 'J'}));
    EXPECT_TRUE(DriveMap::Parse("").Letters().empty());
}

// The longest matching root wins: /srv/data/a lies under R, C and D, and D has the longest.
// /srv/database shares only letters with /srv/data, so it falls to C.
TEST(DriveMap, FindsTheDriveHoldingAHostPath) {
    const DriveMap map = DriveMap::Parse("C=/srv;D=/srv/data;R=/");
    struct Case {
        const char* path;
        std::optional<char> drive;
    } cases[] = {
        {"/srv", 'C'},        {"/srv/x/y", 'C'},      {"/srv/data", 'D'},
        {"/srv/data/a", 'D'}, {"/srv/database", 'C'},  // a root matches whole components only
        {"/home", 'R'},
    };
    for (const auto& c : cases) EXPECT_EQ(map.DriveOfHostPath(c.path), c.drive) << c.path;
    EXPECT_EQ(DriveMap::Parse("C=/srv").DriveOfHostPath("/home"), std::nullopt);
}

TEST(DriveMap, ADriveExistsOnlyWhenMappedToADirectory) {
    testing::TempDir dir;
    const std::string file = dir.Write("plain", "x");
    // C leads to a directory, D to a plain file and E to nothing, so a mapping alone is not
    // enough.
    testing::ScopedDriveMap drives("C=" + dir.path() + ";D=" + file + ";E=" + dir.path() + "/gone");
    EXPECT_TRUE(DriveExists('C'));
    EXPECT_TRUE(DriveExists('c'));
    EXPECT_FALSE(DriveExists('D'));
    EXPECT_FALSE(DriveExists('E'));
    EXPECT_FALSE(DriveExists('F'));
}

}  // namespace
}  // namespace vx
