#include "platform/path_fence.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "harness/temp_dir.h"

namespace vx {
namespace {

// Random typing reaches Save as with any name: inside the fence the calls
// work, outside it they fail before touching anything, whatever the dots.
TEST(PathFence, RefusesWhatLiesOutsideTheFence) {
    const testing::TempDir dir;
    const std::string fence = dir.MakeDir("fence");
    const std::string outside = dir / "outside.txt";
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(fence.c_str()), 0);
    SetPathFence(fence);
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {fence, true},
        {fence + "/a/b.txt", true},
        {fence + "/a/../b.txt", true},
        {"relative.txt", true},
        {"./x/../y", true},
        {"../outside.txt", false},
        {fence + "/../outside.txt", false},
        {fence + "x/y", false},  // a sibling that shares the prefix
        {"/etc/passwd", false},
        {"/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(InsideFence(c.path.c_str()), c.inside) << c.path;

    errno = 0;
    EXPECT_EQ(FencedOpen(outside.c_str(), O_WRONLY | O_CREAT, 0600), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_NE(access(outside.c_str(), F_OK), 0);
    EXPECT_EQ(FencedMkdir((dir / "made").c_str(), 0700), -1);
    const int fd = FencedOpen("inside.txt", O_WRONLY | O_CREAT, 0600);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    EXPECT_EQ(FencedRename("inside.txt", outside.c_str()), -1);
    EXPECT_EQ(access((fence + "/inside.txt").c_str(), F_OK), 0);

    SetPathFence({});
    EXPECT_TRUE(InsideFence("/etc/passwd"));
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

}  // namespace
}  // namespace vx
