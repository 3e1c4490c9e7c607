/*
 * Checks how host file entries are turned into DOS attributes, sizes and times, and how those
 * attributes are filtered. Real files, directories and links are made in a temporary directory and
 * read back by host path; the packing and filter tests need no files. The last test goes in
 * through DOS paths, which must be resolved to host entries before they are examined.
 */
#include "platform/file_attributes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../harness/host_overrides.h"
#include "../harness/temp_dir.h"

namespace vx {
namespace {

// A leading dot gives the hidden bit, except for "." itself, and a directory reports size 0. A
// link takes the attributes and size of its target.
TEST(FileAttributes, MapPosixEntriesToDosBits) {
    testing::TempDir dir;
    dir.Write("plain.txt", "12345");
    dir.Write(".hidden", "");
    dir.MakeDir("sub");
    dir.MakeDir(".git");
    ASSERT_EQ(chmod(dir.Write("locked.txt", "x").c_str(), 0444), 0);
    ASSERT_EQ(symlink("plain.txt", (dir / "link").c_str()), 0);
    // The target does not exist, yet the link must still be reported, as read-only and empty,
    // instead of as a missing entry.
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    struct Case {
        const char* name;
        uint8_t attributes;
        uint64_t size;
    } cases[] = {
        {"plain.txt", fa::kArchive, 5},
        {".hidden", fa::kArchive | fa::kHidden, 0},
        {"sub", fa::kDirectory, 0},
        {".git", fa::kDirectory | fa::kHidden, 0},
        {"locked.txt", fa::kArchive | fa::kReadOnly, 1},  // read-only for root too
        {"link", fa::kArchive, 5},                        // what it points to
        {"dangling", fa::kReadOnly, 0},
        {".", fa::kDirectory, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        const auto info = StatHostEntry(HostPath(path));
        ASSERT_TRUE(info) << c.name;
        // uint8_t would be printed as a character on failure, so both sides are widened to int.
        EXPECT_EQ(int(info->attributes), int(c.attributes)) << c.name;
        EXPECT_EQ(info->size, c.size) << c.name;
    }
    EXPECT_FALSE(StatHostEntry(HostPath(dir / "none")));
}

TEST(FileAttributes, ModificationTimeInLocalDosForm) {
    testing::TempDir dir;
    const std::string path = dir.Write("f", "");
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so this is January 1996.
    local.tm_year = 96;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 13;
    local.tm_min = 5;
    local.tm_sec = 31;
    // Leaves it to mktime to work out whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const auto info = StatHostEntry(HostPath(path));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->modified, when);
    // The odd second survives here; only the packed form rounds to two seconds.
    EXPECT_EQ(info->modifiedLocal, (DosDateTime{1996, 1, 1, 13, 5, 31}));
}

// The packed form holds the year less 1980 from bit 25, the month from 21, the day from 16, the
// hour from 11, the minute from 5 and half the seconds from 0. So 1996 is stored as 16 and 30
// seconds as 15, and the epoch is 1 << 21 | 1 << 16, or 0x00210000.
TEST(FileAttributes, PackedDateTimeHasTheDosLayout) {
    const DosDateTime epoch{1980, 1, 1, 0, 0, 0};
    EXPECT_EQ(epoch.Packed(), 0x00210000u);
    const DosDateTime when{1996, 1, 1, 13, 5, 30};
    EXPECT_EQ(when.Packed(), (16u << 25 | 1u << 21 | 1u << 16 | 13u << 11 | 5u << 5 | 15u));
    EXPECT_EQ(DosDateTime::FromPacked(when.Packed()), when);
    // Seven bits hold the years 1980 to 2107, and dates outside are clamped to the nearer end
    // instead of wrapping.
    EXPECT_EQ(DosDateTime::FromPacked((DosDateTime{1970, 1, 1}).Packed()).year, 1980);
    EXPECT_EQ(DosDateTime::FromPacked((DosDateTime{2200, 1, 1}).Packed()).year, 2107);
}

// Hidden, system and directory are the bits that restrict: each one set on the entry must also be
// in the filter. Read-only and archive have no say on either side. A hidden directory thus needs
// both bits, and kDirectory alone does not let it through.
TEST(FileAttributes, FilterFollowsTheDosRule) {
    struct Case {
        uint8_t attributes, filter;
        bool passes;
    } cases[] = {
        {fa::kArchive, 0, true},  // normal entries always
        {fa::kArchive | fa::kReadOnly, 0, true},
        {0, 0, true},
        {fa::kDirectory, 0, false},
        {fa::kDirectory, fa::kDirectory, true},
        {fa::kHidden | fa::kArchive, fa::kDirectory, false},
        {fa::kHidden | fa::kArchive, fa::kHidden, true},
        {fa::kHidden | fa::kDirectory, fa::kDirectory, false},
        {fa::kHidden | fa::kDirectory, fa::kHidden | fa::kDirectory, true},
        {fa::kSystem, fa::kReadOnly | fa::kArchive, false},
        {fa::kHidden | fa::kDirectory, fa::kAny, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttributesPassFilter(c.attributes, c.filter), c.passes)
            << int(c.attributes) << " / " << int(c.filter);
    }
}

TEST(FileAttributes, UserPathsAreResolvedFirst) {
    testing::TempDir dir;
    dir.Write("Sub/File.TXT", "abc");
    testing::ScopedDriveMap drives("C=" + dir.path());
    const auto info = FileInfoOf("C:\\SUB\\FILE.TXT");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 3u);
    EXPECT_TRUE(IsExistingDirectory("c:\\sub"));
    EXPECT_FALSE(IsExistingDirectory("C:\\SUB\\FILE.TXT"));
    // A drive without a mapping gives no info.
    EXPECT_FALSE(FileInfoOf("E:\\SUB"));
}

}  // namespace
}  // namespace vx
