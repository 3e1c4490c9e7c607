#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "../harness/small_filesystem.h"
#include "../harness/temp_dir.h"
#include "platform/leftover_temporaries.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

using testing::ReadWholeFile;

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Only the file itself: no temporary file left behind in the directory.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesTheFileKeepingItsMode) {
    testing::TempDir dir;
    const std::string path = dir.Write("shared.cfg", "old text");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const ino_t oldInode = StatOf(path).st_ino;

    const SaveResult result = SaveFileAtomically(HostPath(path), "new text");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_FALSE(result.inPlace);
    EXPECT_EQ(result.written.value, path);
    EXPECT_EQ(ReadWholeFile(path), "new text");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
    EXPECT_NE(StatOf(path).st_ino, oldInode);  // renamed over, not truncated
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"shared.cfg"});
}

TEST(AtomicFile, NewFilesGetTheOrdinaryOrTheOwnerOnlyMode) {
    testing::TempDir dir;
    const mode_t mask = umask(022);
    ASSERT_TRUE(SaveFileAtomically(HostPath(dir / "VELKORIX.CFG"), "x").Ok());
    SaveOptions ownerOnly;
    ownerOnly.ownerOnlyWhenNew = true;
    ASSERT_TRUE(SaveFileAtomically(HostPath(dir / "demo.cfg"), "x", ownerOnly).Ok());
    umask(mask);
    EXPECT_EQ(StatOf(dir / "VELKORIX.CFG").st_mode & 07777, 0644u);
    EXPECT_EQ(StatOf(dir / "demo.cfg").st_mode & 07777, 0600u);
    // A mode the administrator chose later is kept by later saves.
    ASSERT_EQ(chmod((dir / "demo.cfg").c_str(), 0664), 0);
    ASSERT_TRUE(SaveFileAtomically(HostPath(dir / "demo.cfg"), "y", ownerOnly).Ok());
    EXPECT_EQ(StatOf(dir / "demo.cfg").st_mode & 07777, 0664u);
}

TEST(AtomicFile, WritesThroughASymbolicLinkToItsTarget) {
    testing::TempDir dir;
    dir.Write("real/text.txt", "old");
    ASSERT_EQ(symlink("real/text.txt", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(symlink("link.txt", (dir / "link2.txt").c_str()), 0);
    SaveOptions options;
    options.backupExtension = ".BAK";

    const SaveResult result = SaveFileAtomically(HostPath(dir / "link2.txt"), "new", options);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.written.value, dir / "real/text.txt");
    EXPECT_TRUE(S_ISLNK(StatOf(dir / "link.txt").st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(dir / "link2.txt").st_mode));
    EXPECT_EQ(ReadWholeFile(dir / "real/text.txt"), "new");
    EXPECT_EQ(ReadWholeFile(dir / "real/text.BAK"), "old");  // the target is backed up
    EXPECT_EQ(result.backup.value, dir / "real/text.BAK");

    // A dangling link is never written through.
    ASSERT_EQ(symlink("real/fresh.txt", (dir / "fresh.txt").c_str()), 0);
    EXPECT_EQ(SaveFileAtomically(HostPath(dir / "fresh.txt"), "made").refusal,
              OpenRefusal::DanglingLink);
    EXPECT_FALSE(std::filesystem::exists(dir / "real/fresh.txt"));
    // A loop of links is refused.
    ASSERT_EQ(symlink("loop", (dir / "loop").c_str()), 0);
    EXPECT_EQ(SaveFileAtomically(HostPath(dir / "loop"), "x").error, ELOOP);
}

TEST(AtomicFile, RefusesATargetTheUserMayNotWrite) {
    testing::TempDir dir;
    const std::string path = dir.Write("locked.txt", "keep me");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const SaveResult result = SaveFileAtomically(HostPath(path), "overwritten");
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(ReadWholeFile(path), "keep me");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"locked.txt"});
    EXPECT_EQ(SaveFileAtomically(HostPath(dir.path()), "x").error, EISDIR);
    EXPECT_EQ(SaveFileAtomically(HostPath(std::string("locked.txt\0x", 12)), "x").error, EINVAL);
}

TEST(AtomicFile, BackupHoldsTheOldTextAndIsReplacedCaseInsensitively) {
    testing::TempDir dir;
    const std::string path = dir.Write("FOO.TXT", "first");
    dir.Write("foo.bak", "stale");
    SaveOptions options;
    options.backupExtension = ".BAK";
    ASSERT_TRUE(SaveFileAtomically(HostPath(path), "second", options).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "foo.bak"), "first");  // the existing variant
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"FOO.TXT", "foo.bak"}));
    // Saving the backup itself makes no second backup.
    ASSERT_TRUE(SaveFileAtomically(HostPath(dir / "foo.bak"), "edited", options).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "foo.bak"), "edited");
    EXPECT_EQ(ReadWholeFile(path), "second");
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFile) {
    testing::TempDir dir;
    const std::string path = dir.Write("a.txt", "old");
    // The directory cannot take the temporary file.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(SaveFileAtomically(HostPath(path), "new").error, EACCES);
        EXPECT_EQ(ReadWholeFile(path), "old");
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // No device is written but the null device.
    EXPECT_EQ(SaveFileAtomically(HostPath("/dev/full"), "x").refusal, OpenRefusal::NotRegularFile);
    EXPECT_TRUE(SaveFileAtomically(HostPath("/dev/null"), "discarded").Ok());
}

// The streaming form: pieces arrive in order; a producer that gives up (or
// a sink that fails) leaves the old file, its backup untouched, and no
// temporary file behind.
TEST(AtomicFile, StreamedPiecesOrAnAbandonedStreamLeaveNoTrace) {
    testing::TempDir dir;
    const std::string path = dir.Write("a.txt", "old");
    SaveOptions options;
    options.backupExtension = ".BAK";
    const auto pieces = [](const ByteSink& write) {
        for (const char* piece : {"un ", "deux ", "trois"})
            if (const int error = write(piece); error != 0) return error;
        return 0;
    };
    const auto abandon = [](const ByteSink& write) {
        write("partial");
        return EIO;
    };
    EXPECT_EQ(SaveFileAtomically(HostPath(path), abandon, options).error, EIO);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.txt"}));
    ASSERT_TRUE(SaveFileAtomically(HostPath(path), pieces, options).Ok());
    EXPECT_EQ(ReadWholeFile(path), "un deux trois");
    EXPECT_EQ(ReadWholeFile(dir / "a.BAK"), "old");
}

// A file of another user in a directory that everyone may write: the temporary
// file could not get the old owner, so the text is written in place.
TEST(AtomicFile, AFileOfAnotherUserIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    testing::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.Write("theirs.txt", "root's text");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const ino_t inode = StatOf(path).st_ino;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        SaveOptions options;
        options.backupExtension = ".BAK";
        const SaveResult result = SaveFileAtomically(HostPath(path), "nobody's text", options);
        _exit(result.Ok() && result.inPlace ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(path), "nobody's text");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_uid, 0u);
    EXPECT_EQ(ReadWholeFile(dir / "theirs.BAK"), "root's text");
}

// A file the user may write in a directory he may not: no temporary file can
// be made beside it, so it is written in place; the copy of the old text
// goes to the state directory for the time of the write only.
TEST(AtomicFile, AWritableFileInADirectoryThatIsNotIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a directory of another user";
    testing::TempDir dir, state;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(state.path().c_str(), 65534, 65534), 0);
    const std::string path = dir.Write("notes.txt", "old text");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        SaveOptions options;
        options.backupExtension = ".BAK";
        const SaveResult result = SaveFileAtomically(HostPath(path), "new text", options);
        _exit(!result.Ok() ? 1 : !result.inPlace ? 3 : !result.backup.empty() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(path), "new text");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"notes.txt"}));
    EXPECT_EQ(Listing(state / "velkorix"), std::vector<std::string>{});
}

// A save killed before its rename leaves its temporary file: a later save of
// the same file removes those that no live save holds, and nothing else.
TEST(AtomicFile, ASaveRemovesLeftoverTemporariesOfItsOwn) {
    testing::TempDir dir;
    const std::string path = dir.Write("T.CFG", "old");
    const auto leftover = [&](const std::string& name) {
        const std::string file = dir.Write(name, "partial");
        const struct timeval old[2] = {{1, 0}, {1, 0}};  // long before now
        EXPECT_EQ(utimes(file.c_str(), old), 0);
        return file;
    };
    leftover(".T.CFG.new-Ab12Cd");                           // killed: removed
    const std::string held = leftover(".T.CFG.new-Held01");  // a live save
    UniqueFd holder(open(held.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(holder.Get(), LOCK_EX | LOCK_NB), 0);
    dir.Write(".T.CFG.new-Fresh1", "being written");  // just created
    leftover(".U.CFG.new-Other1");                    // another file's
    leftover(".T.CFG.new-toolong");                   // not a temporary name
    leftover(".T.CFG.old-Ab12Cd");                    // a kept old text
    ASSERT_EQ(symlink(path.c_str(), (dir / ".T.CFG.new-Link01").c_str()), 0);

    ASSERT_TRUE(SaveFileAtomically(HostPath(path), "new").Ok());
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(Listing(dir.path()),
              (std::vector<std::string>{".T.CFG.new-Fresh1", ".T.CFG.new-Held01",
                                        ".T.CFG.new-Link01", ".T.CFG.new-toolong",
                                        ".T.CFG.old-Ab12Cd", ".U.CFG.new-Other1", "T.CFG"}));
}

// A FIFO planted under a temporary's name neither blocks the sweep nor goes.
TEST(AtomicFile, TheSweepPassesOverAFifo) {
    testing::TempDir dir;
    const std::string path = dir / "T.CFG";
    EXPECT_EQ(TemporaryTemplate(dir.path(), "T.CFG", ".new"), dir / ".T.CFG.new-XXXXXX");
    ASSERT_EQ(mkfifo((dir / ".T.CFG.new-Fifo01").c_str(), 0600), 0);
    ASSERT_TRUE(SaveFileAtomically(HostPath(path), "text").Ok());
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{".T.CFG.new-Fifo01", "T.CFG"}));
}

// Run as the neighbour (uid 65534), the child's save is written in place:
// its owner cannot be kept.
SaveResult SaveAsNeighbour(const std::string& path, const std::string& text) {
    int pipes[2];
    EXPECT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const SaveResult result = SaveFileAtomically(HostPath(path), text);
        const int answer[2] = {result.error, result.inPlace ? 1 : 0};
        _exit(write(pipes[1], answer, sizeof answer) == sizeof answer ? 0 : 3);
    }
    close(pipes[1]);
    int answer[2] = {-1, 0};
    EXPECT_EQ(read(pipes[0], answer, sizeof answer), ssize_t(sizeof answer));
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    SaveResult result;
    result.error = answer[0];
    result.inPlace = answer[1] != 0;
    return result;
}

// A disk too full for the new text: the save in place stops before it
// changes a byte, and leaves no copy of the old text behind.
TEST(AtomicFile, AFullDiskLeavesAFileWrittenInPlaceWhole) {
    testing::SmallFilesystem disk(512);
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    const std::string old(20000, 'o');
    const std::string path = disk.dir().Write("theirs.txt", old);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    disk.Fill(64);

    const SaveResult result = SaveAsNeighbour(path, std::string(300000, 'n'));
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the file lost its text";
    EXPECT_EQ(Listing(disk.dir().path()), (std::vector<std::string>{"filler", "theirs.txt"}));
}

// A failure in the middle of a write in place puts the old text back; the
// copy that held it meanwhile is gone either way.
TEST(AtomicFile, AWriteInPlaceThatFailsPutsTheOldTextBack) {
    testing::TempDir dir;
    const std::string path = dir.Write("a.txt", "old text");
    ASSERT_EQ(link(path.c_str(), (dir / "b.txt").c_str()), 0);  // a document with two names
    int runs = 0;
    const auto failsWhileWriting = [&](const ByteSink& write) {
        if (++runs == 1) return write("new text, longer");  // measured
        write("new");
        return EIO;
    };
    const SaveResult failed = SaveFileAtomically(HostPath(path), failsWhileWriting);
    EXPECT_TRUE(failed.inPlace);
    EXPECT_EQ(failed.error, EIO);
    EXPECT_TRUE(failed.oldTextCopy.empty());
    EXPECT_EQ(ReadWholeFile(path), "old text");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));

    ASSERT_TRUE(SaveFileAtomically(HostPath(path), "new").Ok());
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A document keeps its other hard links (the .BAK then a copy, never a third
// name of the new text); the shell's own files are replaced, so that a
// second link planted to another file never gets their bytes.
TEST(AtomicFile, HardLinksKeepADocumentAndNeverReceiveTheShellsOwnFiles) {
    const struct {
        SaveKind kind;
        const char* otherName;  // what the other name holds afterwards
    } cases[] = {{SaveKind::Document, "new"}, {SaveKind::ShellFile, "old"}};
    for (const auto& c : cases) {
        testing::TempDir dir;
        const std::string path = dir.Write("a.txt", "old");
        ASSERT_EQ(link(path.c_str(), (dir / "other").c_str()), 0);
        SaveOptions options;
        options.kind = c.kind;
        options.backupExtension = ".BAK";
        const SaveResult result = SaveFileAtomically(HostPath(path), "new", options);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(ReadWholeFile(path), "new");
        EXPECT_EQ(ReadWholeFile(dir / "other"), c.otherName);
        EXPECT_EQ(ReadWholeFile(dir / "a.BAK"), "old");
        EXPECT_EQ(StatOf(dir / "a.BAK").st_nlink, c.kind == SaveKind::Document ? 1u : 2u);
        EXPECT_EQ(result.saved, IdentityOfPath(HostPath(path)));
    }
}

TEST(AtomicFile, ANameStartingWithADotKeepsItInItsBackup) {
    testing::TempDir dir;
    SaveOptions options;
    options.backupExtension = ".BAK";
    for (const std::string name : {".env", ".gitignore", "notes.txt"}) {
        dir.Write(name, "old " + name);
        ASSERT_TRUE(SaveFileAtomically(HostPath(dir / name), "new", options).Ok());
    }
    EXPECT_EQ(ReadWholeFile(dir / ".env.BAK"), "old .env");
    EXPECT_EQ(ReadWholeFile(dir / ".gitignore.BAK"), "old .gitignore");
    EXPECT_EQ(ReadWholeFile(dir / "notes.BAK"), "old notes.txt");
}

TEST(AtomicFile, ExtendedAttributesGoWithTheNewFile) {
    testing::TempDir dir;
    const std::string path = dir.Write("a.txt", "old");
    if (setxattr(path.c_str(), "user.velkorix", "tag", 3, 0) != 0)
        GTEST_SKIP() << "the file system of TMPDIR takes no user attributes";
    ASSERT_TRUE(SaveFileAtomically(HostPath(path), "new").Ok());
    char value[8] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.velkorix", value, sizeof value), 3);
    EXPECT_STREQ(value, "tag");
}

}  // namespace
}  // namespace vx
