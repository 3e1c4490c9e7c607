/*
 * Checks the private file that passes text to a shell through a low descriptor, and the calls that
 * read and remove environment variables. A file is made with Create, tested with Valid, and only
 * then filled and opened through its device path. When no descriptor in the range is free, Create
 * still returns an object, which is invalid and carries the message.
 */
#include "platform/anonymous_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/host_system.h"

namespace vx {
namespace {

// A file with no name, owner-only, at a descriptor a shell can name, that an
// exec'd program inherits and can open anew through its /dev/fd path.
TEST(AnonymousFile, HoldsTheTextWhereAShellCanOpenIt) {
    AnonymousFile file = AnonymousFile::Create();
    ASSERT_TRUE(file.Valid()) << file.Error();
    EXPECT_GE(file.Fd(), kLowestShellDescriptor);
    EXPECT_LE(file.Fd(), kHighestShellDescriptor);
    // With close-on-exec set, the descriptor would vanish when the shell is exec'd.
    EXPECT_EQ(fcntl(file.Fd(), F_GETFD) & FD_CLOEXEC, 0);
    struct stat info {};
    ASSERT_EQ(fstat(file.Fd(), &info), 0);
    EXPECT_EQ(info.st_nlink, 0u);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(file.Fill("echo it's\n"));
    std::ifstream opened(file.DevicePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(opened), {}), "echo it's\n");
}

TEST(AnonymousFile, NoDescriptorFromThreeToNineIsFree) {
    std::vector<int> taken;
    for (int fd = kLowestShellDescriptor; fd <= kHighestShellDescriptor; ++fd) {
        // F_GETFD fails only on a closed descriptor, so just the free ones are occupied here and
        // closed at the end; those already in use stay untouched.
        if (fcntl(fd, F_GETFD) == -1) {
            ASSERT_EQ(dup2(0, fd), fd);
            taken.push_back(fd);
        }
    }
    const AnonymousFile file = AnonymousFile::Create();
    EXPECT_FALSE(file.Valid());
    EXPECT_EQ(file.Error(), "no free descriptor from 3 to 9 for the private file");
    for (const int fd : taken) close(fd);
}

TEST(HostEnvironment, RemovalByNameOrPrefixAndRawBytes) {
    ::setenv("VX_T_A", "\x82t\x82", 1);
    ::setenv("VX_T_AB", "2", 1);
    ::setenv("VX_TX", "3", 1);
    EXPECT_EQ(GetHostEnvironment("VX_T_A"), "\x82t\x82");
    // VX_T_A is also the beginning of VX_T_AB, so the checks below show that plain removal matches
    // the whole name.
    RemoveHostEnvironment("VX_T_A");
    EXPECT_FALSE(GetHostEnvironment("VX_T_A"));
    EXPECT_EQ(GetHostEnvironment("VX_T_AB"), "2");
    RemoveHostEnvironment("VX_T_", EnvironmentRemoval{true});
    EXPECT_FALSE(GetHostEnvironment("VX_T_AB"));
    EXPECT_EQ(GetHostEnvironment("VX_TX"), "3");
    ::unsetenv("VX_TX");
}

}  // namespace
}  // namespace vx
