#include "exec/swap_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness/temp_dir.h"

namespace vx {
namespace {

TEST(SwapSpace, FreeSpaceMustBeLargerThanTheReserve) {
    testing::TempDir dir;
    uint64_t free = kSwapReserveBytes;
    SwapSpace space([&free](const HostPath&) { return std::optional<uint64_t>(free); });
    const HostPath swap(dir / "~ENU.SWP");
    EXPECT_EQ(space.Reserve(swap), SwapReserve::NoSpace);
    free = kSwapReserveBytes + 1;
    EXPECT_EQ(space.Reserve(swap), SwapReserve::Reserved);
    EXPECT_EQ(space.Reserve(HostPath(dir / "~ENU.1")), SwapReserve::AlreadyReserved);
    EXPECT_EQ(access(swap.c_str(), F_OK), 0);
    space.Release();
    EXPECT_NE(access(swap.c_str(), F_OK), 0);
}

TEST(SwapSpace, NamesHeldByOtherShellsAreSkippedLeftoversReused) {
    testing::TempDir dir;
    const auto roomy = [](const HostPath&) { return std::optional<uint64_t>(1 << 30); };
    SwapSpace first(roomy), second(roomy), third(roomy);
    const HostPath base(dir / "~ELKORIX");
    ASSERT_EQ(ReserveNumberedSwap(base, first), SwapReserve::Reserved);
    ASSERT_EQ(ReserveNumberedSwap(base, second), SwapReserve::Reserved);
    dir.Write("~ELKORIX.2", "left by a shell that was killed");
    ASSERT_EQ(ReserveNumberedSwap(base, third), SwapReserve::Reserved);
    EXPECT_EQ(access((dir / "~ELKORIX.SWP").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir / "~ELKORIX.1").c_str(), F_OK), 0);
    third.Release();
    EXPECT_NE(access((dir / "~ELKORIX.2").c_str(), F_OK), 0);  // it was this run's
}

TEST(SwapLocation, CurrentDirectoryFirstRuntimeDirectoryLast) {
    testing::TempDir dir;
    const std::string runtime = dir.MakeDir("run");
    const std::string work = dir.MakeDir("work");
    const std::string start = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(work.c_str()), 0);
    SwapLocationInput input;
    input.menuFile = "menus/VELKORIX.MNU";
    input.environment = [&runtime](std::string_view name) -> std::optional<std::string> {
        if (name == "XDG_RUNTIME_DIR") return runtime;
        return std::nullopt;
    };
    SwapSpace space([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
    SwapLocation location = ChooseSwapLocation(input, space);
    EXPECT_TRUE(location.usable);
    EXPECT_EQ(location.batchBase, "~ELKORIX");
    EXPECT_FALSE(space.Reserved());

    // Another shell's run holds the swap file: the directory still serves.
    {
        SwapSpace other([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
        ASSERT_EQ(other.Reserve(HostPath(work + "/~ELKORIX.SWP")), SwapReserve::Reserved);
        EXPECT_EQ(ChooseSwapLocation(input, space).batchBase, "~ELKORIX");
    }

    chmod(work.c_str(), 0500);  // the current directory takes no file
    location = ChooseSwapLocation(input, space);
    chmod(work.c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_EQ(location.batchBase, runtime + "/~ELKORIX");
        EXPECT_EQ(location.hostBase.value, runtime + "/~ELKORIX");
    }

    SwapSpace full([](const HostPath&) { return std::optional<uint64_t>(0); });
    EXPECT_FALSE(ChooseSwapLocation(input, full).usable);

    input.swapDirectory = "/given";
    location = ChooseSwapLocation(input, full);
    EXPECT_TRUE(location.usable);
    EXPECT_EQ(location.batchBase, "/given/~ELKORIX");
    ASSERT_EQ(chdir(start.c_str()), 0);
}

}  // namespace
}  // namespace vx
