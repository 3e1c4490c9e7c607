/*
 * Checks the services that depend on the running process and its host: current directory,
 * environment, disk space, memory and clock. Text passes to and from them in CP437 while the host
 * side holds UTF-8, so the tests look at both sides. Values that vary from run to run are checked
 * only for presence, range or relation to each other.
 */
#include "platform/host_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "../harness/host_overrides.h"
#include "../harness/temp_dir.h"

namespace vx {
namespace {

// Restores the current directory whatever a test did with it.
class ScopedCurrentDirectory {
  public:
    ScopedCurrentDirectory() : saved_(std::filesystem::current_path()) {}
    ~ScopedCurrentDirectory() { std::filesystem::current_path(saved_); }

  private:
    // The current directory belongs to the whole process, so a change left behind would reach
    // later tests.
    std::filesystem::path saved_;
};

TEST(HostSystem, CurrentDirectoryInCp437WithItsEnd) {
    testing::TempDir dir;
    const std::string cafe = dir.MakeDir("caf\xC3\xA9");
    dir.MakeDir("caf\xC3\xA9/Sub");
    testing::ScopedHostCharset utf8(HostCharset::Utf8);
    // The current directory is reported in canonical form, so the drive root is made canonical
    // too; a symbolic link in the temporary path could otherwise keep CurrentDrive from finding C.
    testing::ScopedDriveMap drives("C=" + std::filesystem::canonical(dir.path()).string());
    // Declared after dir so that it is destroyed first: the process leaves the temporary directory
    // before dir goes.
    ScopedCurrentDirectory restore;

    // In CP437 \x90 is É and \x82 is é, so the lookup must ignore case for accented letters as
    // well.
    ASSERT_TRUE(ChangeDirectory("C:\\CAF\x90"));
    EXPECT_EQ(CurrentHostDirectory().value, std::filesystem::canonical(cafe).string());
    const std::string current = CurrentDirectory();
    // Six bytes: a slash, three letters, \x82 for é and the closing slash.
    EXPECT_EQ(current.substr(current.size() - 6), "/caf\x82/");
    // Expansion does not adopt the spelling on disk: the directory is Sub, but sub stays as typed.
    EXPECT_EQ(ExpandFullPath("sub\\x.txt"), current + "sub/x.txt");
    EXPECT_EQ(CurrentDrive(), 'C');
    // Relative to the directory entered above, so the order of these calls matters.
    EXPECT_TRUE(ChangeDirectory("SUB"));
    EXPECT_FALSE(ChangeDirectory("C:\\NONE"));
    EXPECT_FALSE(ChangeDirectory("Q:\\"));
}

TEST(HostSystem, EnvironmentIsCp437OnThisSide) {
    testing::ScopedHostCharset utf8(HostCharset::Utf8);
    ASSERT_TRUE(SetEnvironment("VX_TEST_VALUE", "\x82t\x82"));
    // Reads the process environment directly to show that the stored value is UTF-8.
    EXPECT_STREQ(getenv("VX_TEST_VALUE"), "été");
    EXPECT_EQ(GetEnvironment("VX_TEST_VALUE"), "\x82t\x82");
    const auto list = EnvironmentList();
    EXPECT_NE(std::find(list.begin(), list.end(), "VX_TEST_VALUE=\x82t\x82"), list.end());
    // An empty value removes the variable instead of storing an empty one.
    ASSERT_TRUE(SetEnvironment("VX_TEST_VALUE", ""));  // as DOS SET X=
    EXPECT_EQ(GetEnvironment("VX_TEST_VALUE"), std::nullopt);
    // A name with '=' in it could not be told from its value, so it is refused, as is an empty
    // name.
    EXPECT_FALSE(SetEnvironment("A=B", "x"));
    EXPECT_FALSE(SetEnvironment("", "x"));
}

TEST(HostSystem, FreeSpaceMemoryAndClock) {
    testing::TempDir dir;
    testing::ScopedDriveMap drives("C=" + dir.path());
    EXPECT_TRUE(FreeDiskSpace(HostPath(dir.path())).has_value());
    // A file not yet made is measured on the nearest directory that exists
    // (the figure itself moves while other tests write).
    EXPECT_TRUE(FreeDiskSpace("C:\\not\\yet\\made.swp").has_value());
    // No drive Q is mapped, so there is no directory to measure.
    EXPECT_EQ(FreeDiskSpace("Q:\\"), std::nullopt);

    const MemoryFigures memory = QueryMemory();
    EXPECT_GT(memory.freeBytes, 0u);
    // The largest block is a part of the free memory and cannot exceed it.
    EXPECT_LE(memory.largestBlock, memory.freeBytes);

    const std::time_t before = std::time(nullptr);
    const LocalDateTime now = CurrentDateTime();
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_GE(now.dayOfWeek, 0);
    EXPECT_LE(now.dayOfWeek, 6);
    EXPECT_LT(now.hundredths, 100);
}

}  // namespace
}  // namespace vx
