/*
 * Checks how swap files are reserved, which private directories are offered for a run and how the
 * two combine into a swap location. SwapSpace gets its free space figure from a function, so the
 * tests decide how full the disk looks. Files, links and modes are real ones in temporary
 * directories. A reservation creates a file that lasts until Release, and choosing a location must
 * leave no reservation behind.
 */
#include "exec/swap_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/private_run_directory.h"

#include "harness/temp_dir.h"

namespace vx {
namespace {

TEST(SwapSpace, FreeSpaceMustBeLargerThanTheReserve) {
    testing::TempDir dir;
    // Captured by reference below: changing it changes what the next Reserve sees. Exactly the
    // reserve is too little, one byte more is enough.
    uint64_t free = kSwapReserveBytes;
    SwapSpace space([&free](const HostPath&) { return std::optional<uint64_t>(free); });
    const HostPath swap(dir / "~ENU.SWP");
    EXPECT_EQ(space.Reserve(swap), SwapReserve::NoSpace);
    free = kSwapReserveBytes + 1;
    EXPECT_EQ(space.Reserve(swap), SwapReserve::Reserved);
    // One SwapSpace holds one reservation; a second request is turned down even under another
    // name, and the first file stays.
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
    // The first two hold .SWP and .1. The file .2 exists but nobody holds it, so the third takes
    // it over instead of moving on to .3.
    ASSERT_EQ(ReserveNumberedSwap(base, third), SwapReserve::Reserved);
    EXPECT_EQ(access((dir / "~ELKORIX.SWP").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir / "~ELKORIX.1").c_str(), F_OK), 0);
    third.Release();
    EXPECT_NE(access((dir / "~ELKORIX.2").c_str(), F_OK), 0);  // it was this run's
}

// The environment of one test: XDG_RUNTIME_DIR and TMPDIR as given.
struct RunEnvironment {
    std::string runtime, tmp;
    // The returned function keeps a pointer to this object, so the object must outlive it. An
    // empty string stands for an unset variable, and any other name is looked up as none, which
    // stays empty.
    std::function<std::optional<std::string>(std::string_view)> Lookup() const {
        return [this](std::string_view name) -> std::optional<std::string> {
            const std::string& value = name == "XDG_RUNTIME_DIR" ? runtime
                                       : name == "TMPDIR"        ? tmp
                                                                 : none;
            if (value.empty()) return std::nullopt;
            return value;
        };
    }
    std::string none;
};

// The callback declines each directory, which makes the walk go on to the last candidate.
std::vector<HostPath> OfferedDirectories(const RunEnvironment& env) {
    std::vector<HostPath> offered;
    ForEachPrivateRunDirectory(env.Lookup(), [&offered](const HostPath& directory) {
        offered.push_back(directory);
        return false;
    });
    return offered;
}

std::string Own(const std::string& parent) {
    return parent + "/velkorix-" + std::to_string(geteuid());
}

TEST(PrivateRunDirectory, OnlyDirectoriesNoOtherUserCanEnter) {
    testing::TempDir dir;
    RunEnvironment env;
    env.runtime = dir.MakeDir("run");
    env.tmp = dir.MakeDir("tmp");
    chmod(env.runtime.c_str(), 0700);
    // Taken at once: nothing is made in the shared directories.
    EXPECT_TRUE(ForEachPrivateRunDirectory(env.Lookup(), [](const HostPath&) { return true; }));
    // Accepting the first candidate ends the walk before the per-user directory under TMPDIR is
    // created. The full walk below does create it.
    EXPECT_FALSE(std::filesystem::exists(Own(env.tmp)));
    std::vector<HostPath> found = OfferedDirectories(env);
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0].value, env.runtime);
    EXPECT_EQ(found[1].value, Own(env.tmp));
    struct stat info {};
    // lstat describes the name itself; stat would follow a link and report on its target.
    ASSERT_EQ(lstat(Own(env.tmp).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Open to others, or a link planted in the shared directory: passed over.
    chmod(env.runtime.c_str(), 0755);
    // The directory of the first walk must go first, since symlink fails on a name that exists.
    std::filesystem::remove(Own(env.tmp));
    ASSERT_EQ(symlink(dir.MakeDir("elsewhere").c_str(), Own(env.tmp).c_str()), 0);
    found = OfferedDirectories(env);
    for (const HostPath& path : found) {
        EXPECT_NE(path.value, env.runtime);
        EXPECT_NE(path.value, Own(env.tmp));
    }
    // Giving a directory to another user takes root. Its mode is 0700, so the owner alone is the
    // reason to pass it over.
    if (geteuid() == 0) {
        std::filesystem::remove(Own(env.tmp));
        ASSERT_EQ(mkdir(Own(env.tmp).c_str(), 0700), 0);
        ASSERT_EQ(chown(Own(env.tmp).c_str(), 4242, 4242), 0);
        for (const HostPath& path : OfferedDirectories(env)) EXPECT_NE(path.value, Own(env.tmp));
    }
    // Ours but left open: closed again.
    std::filesystem::remove(Own(env.tmp));
    ASSERT_EQ(mkdir(Own(env.tmp).c_str(), 0777), 0);
    // The umask may have removed bits from the mode given to mkdir; chmod sets them regardless.
    // The runtime directory is still 0755, so this one comes first in the list.
    chmod(Own(env.tmp).c_str(), 0777);
    found = OfferedDirectories(env);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].value, Own(env.tmp));
    ASSERT_EQ(lstat(Own(env.tmp).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SwapLocation, ThePrivateDirectoryComesFirst) {
    testing::TempDir dir;
    RunEnvironment env;
    env.runtime = dir.MakeDir("run");
    chmod(env.runtime.c_str(), 0700);
    const std::string work = dir.MakeDir("work");
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const std::string start = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(work.c_str()), 0);
    SwapLocationInput input;
    input.menuFile = "menus/VELKORIX.MNU";
    input.environment = env.Lookup();
    SwapSpace space([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
    SwapLocation location = ChooseSwapLocation(input, space);
    EXPECT_TRUE(location.usable);
    EXPECT_EQ(location.batchBase, env.runtime + "/~ELKORIX");
    EXPECT_EQ(location.hostBase.value, env.runtime + "/~ELKORIX");
    // The choice only tries the space out; the caller's SwapSpace is free again afterwards.
    EXPECT_FALSE(space.Reserved());

    // Another shell's run holds the swap file: the directory still serves.
    {
        SwapSpace other([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
        // The .SWP name is taken, yet the base stays the same: only the numbered name has to
        // differ.
        ASSERT_EQ(other.Reserve(HostPath(env.runtime + "/~ELKORIX.SWP")), SwapReserve::Reserved);
        EXPECT_EQ(ChooseSwapLocation(input, space).batchBase, env.runtime + "/~ELKORIX");
    }

    SwapSpace full([](const HostPath&) { return std::optional<uint64_t>(0); });
    EXPECT_FALSE(ChooseSwapLocation(input, full).usable);

    input.swapDirectory = "/given";
    // A directory named by the user is taken as given: it is usable even though this SwapSpace
    // reports no free bytes.
    location = ChooseSwapLocation(input, full);
    EXPECT_TRUE(location.usable);
    EXPECT_EQ(location.batchBase, "/given/~ELKORIX");
    ASSERT_EQ(chdir(start.c_str()), 0);
}

}  // namespace
}  // namespace vx
