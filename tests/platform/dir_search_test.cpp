/*
 * Exercises directory searching and listing on a temporary host directory mapped as drive C. The
 * fixture fills it with plain, hidden, upper-case and multi-dot names plus two subdirectories, and
 * fixes the host charset to UTF-8 before a test body runs. Searches then go in through DOS or host
 * paths, and their results are compared by name, host path, size and order. One test also compares
 * descriptor counts around searches that are restarted before they finish.
 */
#include "platform/dir_search.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>

#include "../harness/host_overrides.h"
#include "../harness/temp_dir.h"
#include "platform/text_file.h"

namespace vx {
namespace {

// The total takes in "." and ".." and the descriptor that opendir itself holds, so only the
// difference between two calls means anything. Returns 0 where /proc/self/fd cannot be opened.
size_t OpenDescriptors() {
    size_t count = 0;
    DIR* fds = opendir("/proc/self/fd");
    while (fds != nullptr && readdir(fds) != nullptr) ++count;
    if (fds != nullptr) closedir(fds);
    return count;
}

class DirSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.Write("demo.mnu", "");
        dir_.Write("a.b.mnu", "");
        dir_.Write("OTHER.MNU", "");
        dir_.Write("readme", "");
        dir_.Write("notes.txt", "");
        dir_.Write(".hidden.mnu", "");
        // A directory whose name fits *.MNU, so only the attribute filter can keep it out of a
        // result.
        dir_.MakeDir("Sub.mnu");
        dir_.MakeDir(".cache");
    }
    std::vector<std::string> Names(const std::string& pattern, uint8_t filter) const {
        std::vector<std::string> names;
        DirSearch search;
        // FindFirst already stands on the first match, so Current is read before FindNext moves
        // on. A false result from either ends the loop, and an unmatched pattern gives an empty
        // list.
        for (bool more = search.FindFirst(pattern, filter); more; more = search.FindNext()) {
            names.push_back(search.Current().name);
        }
        return names;
    }

    // Must stay ahead of drives_, whose initializer reads dir_.path(): members are built in the
    // order they are declared.
    testing::TempDir dir_;
    testing::ScopedHostCharset utf8_{HostCharset::Utf8};
    testing::ScopedDriveMap drives_{"C=" + dir_.path()};
};

TEST_F(DirSearchTest, WildcardsAndAttributeFilter) {
    struct Case {
        std::string pattern;
        uint8_t filter;
        std::vector<std::string> names;
    } cases[] = {
        {"C:\\*.MNU", 0, {"a.b.mnu", "demo.mnu", "OTHER.MNU"}},
        {"C:\\*.MNU", fa::kReadOnly | fa::kArchive, {"a.b.mnu", "demo.mnu", "OTHER.MNU"}},
        {"C:\\*.MNU", fa::kDirectory, {"a.b.mnu", "demo.mnu", "OTHER.MNU", "Sub.mnu"}},
        {"C:\\*.MNU", fa::kHidden, {".hidden.mnu", "a.b.mnu", "demo.mnu", "OTHER.MNU"}},
        {"c:/*.*", 0, {"a.b.mnu", "demo.mnu", "notes.txt", "OTHER.MNU", "readme"}},
        {"C:\\*.*",
         fa::kDirectory,
         {".", "..", "a.b.mnu", "demo.mnu", "notes.txt", "OTHER.MNU", "readme", "Sub.mnu"}},
        {"C:\\*.*",
         fa::kAny,
         {".", "..", ".cache", ".hidden.mnu", "a.b.mnu", "demo.mnu", "notes.txt", "OTHER.MNU",
          "readme", "Sub.mnu"}},
        {"C:\\????.MNU", 0, {"demo.mnu"}},
        {"C:\\DEMO.MNU", 0, {"demo.mnu"}},  // no wildcards: the one resolved entry
        {"C:\\SUB.MNU", 0, {}},             // a directory, not asked for
        {"C:\\SUB.MNU", fa::kDirectory, {"Sub.mnu"}},
        {"C:\\MISSING\\*.*", fa::kAny, {}},
        {"C:\\S*\\*.*", fa::kAny, {}},  // no wildcards in the directory
        {"E:\\*.*", fa::kAny, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(c.pattern, c.filter), c.names) << c.pattern;
}

TEST_F(DirSearchTest, UnconvertibleNamesListWithHostBytesAndOpen) {
    dir_.Write("caf\xC3\xA9.txt", "caf\xC3\xA9 au lait");  // café in UTF-8 on disk
    dir_.Write("prix\xE2\x82\xAC.txt", "cinq");            // prix€: no CP437 form
    const auto entries = ListDirectory("C:\\*.TXT", 0);
    // café, notes and prix, in that order, so index 2 is the euro name.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "caf\x82.txt");
    EXPECT_TRUE(entries[0].nameLossless);
    // The euro sign becomes '?' and clears nameLossless; hostName still has the bytes on disk.
    EXPECT_EQ(entries[2].name, "prix?.txt");
    EXPECT_FALSE(entries[2].nameLossless);
    EXPECT_EQ(entries[2].hostName, "prix\xE2\x82\xAC.txt");

    // Opened through the listing: the entry's host path, or its CP437 name.
    EXPECT_EQ(ReadTextFile(entries[0].hostPath).decoded.text, "caf\x82 au lait");
    EXPECT_EQ(ReadTextFile(entries[2].hostPath).decoded.text, "cinq");
    const auto byName = ListDirectory("C:\\" + entries[0].name, 0);
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0].hostPath, entries[0].hostPath);
    // The '?' put in for the euro sign still leads back to the file on disk, so a lossy name taken
    // from a listing can be resolved.
    EXPECT_EQ(ResolvePath("C:\\" + entries[2].name).host, entries[2].hostPath);
}

TEST_F(DirSearchTest, EntriesCarrySizesAndNoDescriptorStaysOpen) {
    dir_.Write("sized.dat", std::string(1234, 'x'));
    const size_t before = OpenDescriptors();
    {
        DirSearch search;
        // A host path also finds its entry without regard to case: SIZED.DAT gives sized.dat.
        ASSERT_TRUE(search.FindFirst(dir_.path() + "/SIZED.DAT", fa::kAny));
        EXPECT_EQ(search.Current().info.size, 1234u);
        EXPECT_EQ(search.Current().hostPath.value, dir_ / "sized.dat");
        EXPECT_FALSE(search.FindNext());
        // Asking again after the end stays false.
        EXPECT_FALSE(search.FindNext());
        // Restarts the same search without reading it to its end; the count must be back at its
        // start even while the object is alive.
        for (int i = 0; i < 50; ++i) search.FindFirst("C:\\*.*", fa::kAny);
        EXPECT_EQ(OpenDescriptors(), before);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DirSearch, TheHostRootHasNoDotEntries) {
    for (const auto& entry : ListDirectory("/*.*", fa::kAny)) {
        EXPECT_NE(entry.hostName, ".");
        EXPECT_NE(entry.hostName, "..");
    }
}

}  // namespace
}  // namespace vx
