/*
 * Confines files to one directory of a temporary tree, then asks WithinConfinement about paths
 * inside it, beside it and through links. The confinement lives outside the fixture, so SetUp sets
 * it and TearDown lifts it; the last test counts on finding none set.
 */
#include "platform/file_confinement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

struct Confined : ::testing::Test {
    testing::TempDir dir;
    void SetUp() override {
        dir.Write("data/notes.txt", "");
        dir.Write("outside/secret.txt", "");
        ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "data/way-out").c_str()), 0);
        ASSERT_EQ(::symlink((dir / "data/notes.txt").c_str(), (dir / "in-link").c_str()), 0);
        // Through a link to it, too: the directory is taken with links resolved.
        ASSERT_EQ(::symlink((dir / "data").c_str(), (dir / "data-link").c_str()), 0);
        ASSERT_TRUE(ConfineFilesTo(HostPath(dir / "data-link")));
    }
    // GoogleTest runs this even after a failed ASSERT in SetUp, so the confinement does not leak
    // into the next test.
    void TearDown() override { LiftFileConfinement(); }
};

TEST_F(Confined, OnlyWhatLiesInTheDirectoryOnceLinksAreResolved) {
    // The resolved location decides, not the spelling: in-link lies outside but leads in, way-out
    // lies inside but leads out. A missing file is judged by its directory, so
    // data/missing/new.txt fails because that directory is missing too.
    const std::pair<std::string, bool> cases[] = {
        {dir / "data/notes.txt", true},
        {dir / "data", true},
        {dir / "data/new.txt", true},  // not there yet: its directory counts
        {dir / "in-link", true},
        {dir / "outside/secret.txt", false},
        {dir / "data/../outside/secret.txt", false},
        {dir / "data/way-out/secret.txt", false},
        {dir / "data/way-out/new.txt", false},
        {dir / "data/missing/new.txt", false},
        {dir / "data/..", false},
        {dir / "data-other", false},  // shares the directory's name as a prefix
        {"/etc/passwd", false},
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(WithinConfinement(HostPath(path)), inside) << path;
}

TEST(FileConfinement, NoneSetAllowsEverythingAndAMissingDirectoryIsRefused) {
    EXPECT_TRUE(WithinConfinement(HostPath("/etc/passwd")));
    EXPECT_FALSE(ConfineFilesTo(HostPath("/no/such/directory")));
    // The refused call above left no confinement behind.
    EXPECT_EQ(FileConfinement(), std::nullopt);
}

}  // namespace
}  // namespace vx
