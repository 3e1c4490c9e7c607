#include "platform/routed_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

using testing::TempDir;

std::string ReadBack(const RoutedOutput& output) {
    std::string bytes;
    output.ReadBack([&bytes](std::string_view chunk) {
        bytes += chunk;
        return true;
    });
    return bytes;
}

// A file the author names is truncated as `>` does and read back; what is
// no regular file is written to but never read, and opening never blocks.
TEST(RoutedOutput, NamedFilesAreCreatedOrTruncatedAndNeverAFifo) {
    TempDir dir;
    const std::string named = dir.Write("sortie.txt", "old text");
    RoutedOutputOpening opening = OpenNamedOutput(HostPath(named));
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    ASSERT_EQ(write(opening.output->Fd(), "new\n", 4), 4);
    EXPECT_EQ(ReadBack(*opening.output), "new\n");

    const std::string fifo = dir / "tube";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    opening = OpenNamedOutput(HostPath(fifo));  // never blocks, never hands output to a reader
    EXPECT_NE(opening.status, RunFileStatus::Open);
    EXPECT_EQ(opening.refusal, OpenRefusal::NotRegularFile);

    const mode_t mask = umask(022);
    opening = OpenNamedOutput(HostPath(dir / "rapport.txt"));  // for colleagues
    umask(mask);
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    struct stat info {};
    ASSERT_EQ(stat((dir / "rapport.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    opening = OpenNamedOutput(HostPath("/dev/null"));
    ASSERT_EQ(opening.status, RunFileStatus::Open);
    EXPECT_EQ(ReadBack(*opening.output), "");

    EXPECT_EQ(OpenNamedOutput(HostPath(dir.MakeDir("rep"))).error, EISDIR);
    EXPECT_EQ(OpenNamedOutput(HostPath(dir / "missing/out")).error, ENOENT);
    EXPECT_EQ(OpenNamedOutput(HostPath()).error, ENOENT);  // a drive that is not mapped
}

// A neighbour's link at the author's name is not followed, and the file it
// names is not truncated by the refusal.
TEST(RoutedOutput, ANamedFileIsNeverOpenedThroughANeighboursLink) {
    TempDir dir;
    const std::string victim = dir.Write("bashrc", "keep me");
    const std::string link = dir / "sortie.txt";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    if (lchown(link.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    const RoutedOutputOpening opening = OpenNamedOutput(HostPath(link));
    EXPECT_NE(opening.status, RunFileStatus::Open);
    EXPECT_EQ(opening.refusal, OpenRefusal::ForeignLink);
    EXPECT_EQ(testing::ReadWholeFile(victim), "keep me");

    // Nor a neighbour's file that only the resolver's letter case took.
    const std::string theirs = dir.Write("RAPPORT.TXT", "theirs");
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(theirs.c_str(), 0666), 0);
    EXPECT_EQ(OpenNamedOutput(HostPath(theirs), "rapport.txt").refusal,
              OpenRefusal::ForeignCaseVariant);
    EXPECT_EQ(testing::ReadWholeFile(theirs), "theirs");
}

TEST(RoutedOutput, TheFixedNameIsARunFileKeptAfterwards) {
    TempDir dir;
    const HostPath path(dir / "$$OUT.");
    {
        RoutedOutputOpening opening = OpenPrivateOutput(path);
        ASSERT_EQ(opening.status, RunFileStatus::Open);
        EXPECT_EQ(OpenPrivateOutput(path).status, RunFileStatus::Busy);
        ASSERT_EQ(write(opening.output->Fd(), "mine\n", 5), 5);
        EXPECT_EQ(ReadBack(*opening.output), "mine\n");
    }
    EXPECT_EQ(testing::ReadWholeFile(path.value), "mine\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Free again once the run let it go.
    EXPECT_EQ(OpenPrivateOutput(path).status, RunFileStatus::Open);
}

}  // namespace
}  // namespace vx
