// How the two configuration files reach the disk: never truncated, modes and
// links as an administrator set them.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <string>

#include "common/global_tables.h"
#include "common/shared_config.h"
#include "common/shell_config.h"
#include "config_test_files.h"

namespace vx {
namespace {

using testing::EntryCount;
using testing::ModeOf;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Runs `body` as an ordinary user, so that permissions bind even when the
// tests run as root (in a child process then); true when `body` returned true.
template <typename Body>
bool AsOrdinaryUser(Body body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool ok = ::setgid(12345) == 0 && ::setuid(12345) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The settings the tests write.
ShellConfigFile& Settings() {
    static ShellConfigFile settings;
    return settings;
}

class ConfigSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings().globals[1] = "new settings"; }
    void TearDown() override { Settings().globals[1] = kNoValue; }

    ScratchDir dir;
    const HostPath path = dir / "MENU.CFG";
};

TEST_F(ConfigSaveTest, RewriteKeepsTheModeAnAdministratorGave) {
    WriteFileBytes(path, "old");
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(WriteShellConfig(path, HostPath(), Settings()).Ok());
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_NE(ReadFileBytes(path).find("new settings"), std::string::npos);
    EXPECT_EQ(EntryCount(dir.path()), 1) << "no temporary file left";
}

TEST_F(ConfigSaveTest, SymbolicLinkIsWrittenThroughAndStays) {
    ::mkdir((dir / "shared").c_str(), 0755);
    WriteFileBytes(dir / "shared/MENU.CFG", "old");
    ASSERT_EQ(::symlink("shared/MENU.CFG", path.c_str()), 0);
    ASSERT_TRUE(WriteShellConfig(path, HostPath(), Settings()).Ok());
    EXPECT_NE(ReadFileBytes(dir / "shared/MENU.CFG").find("new settings"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A full disk (the file-size limit stands in for it) leaves the old file whole.
TEST_F(ConfigSaveTest, FailedWriteLeavesTheOldFileIntact) {
    WriteFileBytes(path, "old");
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 100;  // the defaults alone are longer
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult result = WriteShellConfig(path, HostPath(), Settings());
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST_F(ConfigSaveTest, UnwritableDirectoryWritesNothingAndSaysSo) {
    const HostPath shared = dir / kSharedConfigFileName;
    WriteFileBytes(shared, "old");
    ::chmod(shared.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        const auto edit = [](SharedConfig& record) {
            ApplyFieldChar(record, "#");
            return true;
        };
        return EditSharedConfig(shared, edit) == SharedEditResult::CannotWrite &&
               !WriteShellConfig(path, HostPath(), Settings()).Ok();
    }));
    EXPECT_EQ(ReadFileBytes(shared), "old");
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

// A neighbour (uid 65534) plants the menu's .CFG in a shared directory: a
// link to another file, or a case variant of the computed name. Neither is
// written, and the refusal says which it was.
TEST_F(ConfigSaveTest, NamesPlantedByANeighbourAreNotWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant entries of another user";
    const HostPath victim = dir / "profile";
    WriteFileBytes(victim, "keep me");
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
    const SaveResult linked = WriteShellConfig(HostPath(), dir / "MENU.MNU", Settings());
    EXPECT_EQ(linked.refusal, OpenRefusal::ForeignLink);
    EXPECT_EQ(ReadFileBytes(victim), "keep me");

    ::unlink(path.c_str());
    const HostPath variant = dir / "menu.cfg";
    WriteFileBytes(variant, "theirs");
    ASSERT_EQ(::chown(variant.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(variant.c_str(), 0666), 0);
    EXPECT_EQ(WriteShellConfig(HostPath(), dir / "MENU.MNU", Settings()).refusal,
              OpenRefusal::ForeignCaseVariant);
    EXPECT_EQ(WriteShellConfig(variant, HostPath(), Settings(), "MENU.CFG").refusal,
              OpenRefusal::ForeignCaseVariant);
    EXPECT_EQ(ReadFileBytes(variant), "theirs");
}

}  // namespace
}  // namespace vx
