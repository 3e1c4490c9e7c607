/*
 * Tests SaveFileAtomically on real files: each test prepares a scratch directory, saves, then
 * looks at the text, mode, owner and number of entries, so that a forgotten temporary or backup
 * file shows up as a wrong count. The umask, size limit and signal handling belong to the whole
 * process, so they are put back before the save's result is checked. Permission tests start as
 * root and do the save in a child under another user, because root passes permission checks.
 */
#include "shell/config_file_io.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <string>

#include "config_test_files.h"

namespace vx {
namespace {

using testing::EntryCount;
using testing::ModeOf;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

class AtomicSaveTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    // Built from dir, so it must stay declared after it. Only the name exists at first; each test
    // creates what it needs there.
    const std::string path = dir / "SHELL.CFG";
};

TEST_F(AtomicSaveTest, NewFileTakesTheModeAskedForLessTheUmask) {
    // 027 removes write for the group and everything for others: the owner-only file stays 0600,
    // the ordinary one ends as 0640.
    const mode_t old = ::umask(027);
    const FileSaveResult secret = SaveFileAtomically(path, "a", kOwnerOnlyMode);
    const FileSaveResult shared = SaveFileAtomically(dir / "OTHER", "b", kOrdinaryMode);
    ::umask(old);
    ASSERT_TRUE(secret.Ok()) << secret.Describe();
    ASSERT_TRUE(shared.Ok()) << shared.Describe();
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(dir / "OTHER"), 0640u);
    EXPECT_EQ(ReadFileBytes(path), "a");
    EXPECT_EQ(EntryCount(dir.path()), 2) << "no temporary file left";
}

TEST_F(AtomicSaveTest, RewriteKeepsModeAndOwner) {
    // Longer than the new text, so a rewrite that failed to shorten the file would leave a visible
    // tail.
    WriteFileBytes(path, "old text that is longer");
    ::chmod(path.c_str(), 0640);
    // Only root can give a file away, so the owner is checked only then.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    }

    const FileSaveResult result = SaveFileAtomically(path, "new", kOwnerOnlyMode);
    ASSERT_TRUE(result.Ok()) << result.Describe();
    EXPECT_EQ(ReadFileBytes(path), "new");
    // The mode of the existing file wins over the kOwnerOnlyMode passed in.
    EXPECT_EQ(ModeOf(path), 0640u);
    if (root) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_uid, 12345u);
        EXPECT_EQ(st.st_gid, 23456u);
    }
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST_F(AtomicSaveTest, SymbolicLinksAreWrittenThrough) {
    ::mkdir((dir / "real").c_str(), 0700);
    WriteFileBytes(dir / "real/SHELL.CFG", "old");
    ::chmod((dir / "real/SHELL.CFG").c_str(), 0644);
    ASSERT_EQ(::symlink("real/SHELL.CFG", (dir / "hop").c_str()), 0);
    ASSERT_EQ(::symlink("hop", path.c_str()), 0);  // a chain, relative targets

    // Replacing the name itself would turn the link into a plain file and leave the real one with
    // its old text.
    ASSERT_TRUE(SaveFileAtomically(path, "new", kOwnerOnlyMode).Ok());
    EXPECT_EQ(ReadFileBytes(dir / "real/SHELL.CFG"), "new");
    EXPECT_EQ(ModeOf(dir / "real/SHELL.CFG"), 0644u);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";

    // A dangling link: its target is created.
    ASSERT_EQ(::symlink((dir / "real/NEW.CFG").c_str(), (dir / "dangling").c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(dir / "dangling", "made", kOwnerOnlyMode).Ok());
    EXPECT_EQ(ReadFileBytes(dir / "real/NEW.CFG"), "made");
}

TEST_F(AtomicSaveTest, LinkLoopAndDirectoryAreRefused) {
    // The link names itself, so following it never ends.
    ASSERT_EQ(::symlink("SHELL.CFG", path.c_str()), 0);
    EXPECT_EQ(SaveFileAtomically(path, "x", kOwnerOnlyMode).error, ELOOP);
    EXPECT_EQ(SaveFileAtomically(dir.path(), "x", kOwnerOnlyMode).error, EINVAL);
    EXPECT_FALSE(SaveFileAtomically("", "x", kOwnerOnlyMode).Ok());
}

// A full disk (the file-size limit stands in for it): the old text stays
// whole and no temporary file is left.
TEST_F(AtomicSaveTest, FailedWriteLeavesTheOldFileIntact) {
    WriteFileBytes(path, "old");
    // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so it can be raised again without privileges. The limit of
    // 100 bytes holds for every file the process writes, hence the quick restore after the
    // 1000-byte save.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileSaveResult result = SaveFileAtomically(path, std::string(1000, 'n'), kOwnerOnlyMode);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

// Runs `body` in a child process under another user, so that permissions
// bind even when the tests run as root; true when `body` returned true.
template <typename Body>
bool AsAnotherUser(Body body) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The group changes first: once the user is no longer root, setgid would be refused.
        // Leaving by _exit keeps the child from running the fixture's cleanup on the parent's
        // directory.
        const bool ok = ::setgid(12345) == 0 && ::setuid(12345) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as false, like one whose body failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(AtomicSaveTest, UnwritableFileOrDirectoryIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to become another user";
    ASSERT_EQ(::chown(dir.path().c_str(), 12345, 12345), 0);
    WriteFileBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
    ::chmod(path.c_str(), 0444);
    // The directory would let this user replace the file, so the refusal comes from the file's own
    // mode, 0444.
    EXPECT_TRUE(AsAnotherUser(
        [&] { return SaveFileAtomically(path, "new", kOwnerOnlyMode).error == EACCES; }));
    ::chmod(path.c_str(), 0644);
    ::chmod(dir.path().c_str(), 0555);
    // Now the reverse: the file is writable but its directory takes no new entries.
    EXPECT_TRUE(AsAnotherUser(
        [&] { return SaveFileAtomically(path, "new", kOwnerOnlyMode).error == EACCES; }));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

// A user who may write a file of another user cannot give a new file that
// owner: the text is then written in place, and the owner stays.
TEST_F(AtomicSaveTest, FileOfAnotherUserIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs two users";
    WriteFileBytes(path, "old text");
    ASSERT_EQ(::chown(path.c_str(), 12346, 12346), 0);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0777);

    // The child runs as user 12345, the file belongs to 12346, and the open modes let both the
    // file and the directory be written.
    EXPECT_TRUE(
        AsAnotherUser([&] { return SaveFileAtomically(path, "new", kOwnerOnlyMode).Ok(); }));
    EXPECT_EQ(ReadFileBytes(path), "new");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_uid, 12346u);
    EXPECT_EQ(ModeOf(path), 0666u);
    EXPECT_EQ(EntryCount(dir.path()), 1) << "the backup copy is removed";
}

}  // namespace
}  // namespace vx
