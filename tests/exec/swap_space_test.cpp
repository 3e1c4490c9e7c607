/*
 * Checks the three steps that settle where a run keeps its files: SwapSpace reserves one file if
 * enough disk space is free, ForEachPrivateRunDirectory offers directories closed to other users,
 * and ChooseSwapLocation uses both to give a base path. Free space and environment variables come
 * in as functions, so a test sets them without changing the machine or the process. Directories,
 * modes and owners are real ones, made under a TempDir, and the cases with a directory of another
 * user run only as root.
 */
#include "exec/swap_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "catalogue/host_texts.h"
#include "platform/private_run_directory.h"

#include "harness/temp_dir.h"

namespace vx {
namespace {

TEST(SwapSpace, FreeSpaceMustBeLargerThanTheReserve) {
    testing::TempDir dir;
    uint64_t free = kSwapReserveBytes;
    // The lambda reads the variable by reference, so changing free between two calls changes what
    // this same SwapSpace sees.
    SwapSpace space([&free](const HostPath&) { return std::optional<uint64_t>(free); });
    const HostPath swap(dir / "~ENU.SWP");
    // Exactly the reserve is not enough; one byte more is, as the next step shows.
    EXPECT_EQ(space.Reserve(swap), SwapReserve::NoSpace);
    free = kSwapReserveBytes + 1;
    EXPECT_EQ(space.Reserve(swap), SwapReserve::Reserved);
    // One SwapSpace holds one file: a second name is turned down and the first file stays in place
    // until Release, which deletes it.
    EXPECT_EQ(space.Reserve(HostPath(dir / "~ENU.1")), SwapReserve::AlreadyReserved);
    EXPECT_EQ(access(swap.c_str(), F_OK), 0);
    space.Release();
    EXPECT_NE(access(swap.c_str(), F_OK), 0);
}

TEST(SwapSpace, NamesHeldByOtherShellsAreSkippedLeftoversReused) {
    testing::TempDir dir;
    const auto roomy = [](const HostPath&) { return std::optional<uint64_t>(1 << 30); };
    // Three objects stand for three shells running at once, each told that 1 GiB is free.
    SwapSpace first(roomy), second(roomy), third(roomy);
    const HostPath base(dir / "~ELKORIX");
    // The names are tried in order: the first shell gets .SWP, the second .1, and the third
    // reaches .2.
    ASSERT_EQ(ReserveNumberedSwap(base, first), SwapReserve::Reserved);
    ASSERT_EQ(ReserveNumberedSwap(base, second), SwapReserve::Reserved);
    // The file exists but no SwapSpace holds it, so the third shell takes it over instead of
    // moving on to another number. Release then deletes it like a file it had made.
    dir.Write("~ELKORIX.2", "left by a shell that was killed");
    ASSERT_EQ(ReserveNumberedSwap(base, third), SwapReserve::Reserved);
    EXPECT_EQ(access((dir / "~ELKORIX.SWP").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir / "~ELKORIX.1").c_str(), F_OK), 0);
    third.Release();
    EXPECT_NE(access((dir / "~ELKORIX.2").c_str(), F_OK), 0);  // it was this run's
}

// The environment of one test: XDG_RUNTIME_DIR and TMPDIR as given.
struct RunEnvironment {
    std::string runtime, tmp;
    std::function<std::optional<std::string>(std::string_view)> Lookup() const {
        // Captures this, so the RunEnvironment must outlive the function, and a later change to
        // runtime or tmp is seen by it. An empty string stands for an unset variable.
        return [this](std::string_view name) -> std::optional<std::string> {
            const std::string& value = name == "XDG_RUNTIME_DIR" ? runtime
                                       : name == "TMPDIR"        ? tmp
                                                                 : none;
            if (value.empty()) return std::nullopt;
            return value;
        };
    }
    // Stays empty, so each variable other than the two above reads as unset.
    std::string none;
};

// Lists the directories offered, in order: the callback answers false, not taken, so the walk goes
// on to its end. Only the paths are kept, not the shared_ptr, so a directory that lives as long as
// its holder may be gone by the time the list is read.
std::vector<HostPath> OfferedDirectories(const RunEnvironment& env) {
    std::vector<HostPath> offered;
    ForEachPrivateRunDirectory(env.Lookup(),
                               [&offered](const std::shared_ptr<const RunDirectory>& directory) {
                                   offered.push_back(directory->Path());
                                   return false;
                               });
    return offered;
}

// The name expected for this user's directory inside a shared one, made from the effective uid.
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
    EXPECT_TRUE(ForEachPrivateRunDirectory(
        env.Lookup(), [](const std::shared_ptr<const RunDirectory>&) { return true; }));
    EXPECT_FALSE(std::filesystem::exists(Own(env.tmp)));
    std::vector<HostPath> found = OfferedDirectories(env);
    // A lower bound, because the walk may go on to places outside this test's two directories.
    // Only the first two are pinned.
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0].value, env.runtime);
    EXPECT_EQ(found[1].value, Own(env.tmp));
    struct stat info {};
    // lstat does not follow links, so this checks the entry itself and not something it points to.
    ASSERT_EQ(lstat(Own(env.tmp).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Open to others, or a link planted in the shared directory: passed over.
    chmod(env.runtime.c_str(), 0755);
    // The walk above made this directory; it has to go before a link can take its name.
    std::filesystem::remove(Own(env.tmp));
    ASSERT_EQ(symlink(dir.MakeDir("elsewhere").c_str(), Own(env.tmp).c_str()), 0);
    found = OfferedDirectories(env);
    // The list need not be empty, as other places may still be offered; what counts is that
    // neither of these two is among them.
    for (const HostPath& path : found) {
        EXPECT_NE(path.value, env.runtime);
        EXPECT_NE(path.value, Own(env.tmp));
    }
    if (geteuid() == 0) {
        // Removes the link, not the directory it points to, and clears the name for a directory
        // owned by another uid.
        std::filesystem::remove(Own(env.tmp));
        ASSERT_EQ(mkdir(Own(env.tmp).c_str(), 0777), 0);
        ASSERT_EQ(chown(Own(env.tmp).c_str(), 65534, 65534), 0);
        for (const HostPath& path : OfferedDirectories(env)) EXPECT_NE(path.value, Own(env.tmp));
    }
    // Ours but left open: closed again.
    std::filesystem::remove(Own(env.tmp));
    ASSERT_EQ(mkdir(Own(env.tmp).c_str(), 0777), 0);
    // mkdir's mode is cut down by the umask, so the open mode has to be set again.
    chmod(Own(env.tmp).c_str(), 0777);
    found = OfferedDirectories(env);
    ASSERT_FALSE(found.empty());
    // It comes first now because the runtime directory still has mode 0755 and is passed over.
    EXPECT_EQ(found[0].value, Own(env.tmp));
    ASSERT_EQ(lstat(Own(env.tmp).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// velkorix-<uid> taken by another user: a fresh directory of ours with a
// random name beside it, never a shared place; it goes with the shell.
TEST(PrivateRunDirectory, ANameTakenByAnotherUserGivesAFreshDirectory) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a directory of another user";
    testing::TempDir dir;
    RunEnvironment env;
    env.tmp = dir.MakeDir("tmp");
    // World-writable with the sticky bit, as /tmp usually is. runtime is left empty, so this
    // directory's parent role falls to TMPDIR.
    chmod(env.tmp.c_str(), 01777);
    ASSERT_EQ(mkdir(Own(env.tmp).c_str(), 0777), 0);
    ASSERT_EQ(chown(Own(env.tmp).c_str(), 65534, 65534), 0);
    std::string fresh;
    {
        // The last reference to the fresh directory: leaving this block drops it, and the
        // directory must then be gone. The name is copied out first for that check.
        std::shared_ptr<const RunDirectory> held;
        ASSERT_TRUE(ForEachPrivateRunDirectory(
            env.Lookup(), [&](const std::shared_ptr<const RunDirectory>& directory) {
                held = directory;
                return true;
            }));
        fresh = held->Path().value;
        EXPECT_EQ(fresh.rfind(Own(env.tmp) + "-", 0), 0u) << fresh;
        struct stat info {};
        ASSERT_EQ(lstat(fresh.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // The directory of the other user is left where it was.
    EXPECT_TRUE(std::filesystem::exists(Own(env.tmp)));
}

TEST(SwapLocation, ThePrivateDirectoryComesFirst) {
    testing::TempDir dir;
    RunEnvironment env;
    env.runtime = dir.MakeDir("run");
    chmod(env.runtime.c_str(), 0700);
    const std::string work = dir.MakeDir("work");
    // The working directory belongs to the whole process, so it is saved here and put back at the
    // end for the tests that follow.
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
    // Choosing a location leaves nothing reserved in the SwapSpace passed in; the reservation is a
    // separate step.
    EXPECT_FALSE(space.Reserved());

    // Another shell's run holds the swap file: the directory still serves.
    {
        SwapSpace other([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
        ASSERT_EQ(other.Reserve(HostPath(env.runtime + "/~ELKORIX.SWP")), SwapReserve::Reserved);
        EXPECT_EQ(ChooseSwapLocation(input, space).batchBase, env.runtime + "/~ELKORIX");
    }

    // With no byte free, no directory will do. The same full disk does not rule out a directory
    // given in swapDirectory, as the next step shows.
    SwapSpace full([](const HostPath&) { return std::optional<uint64_t>(0); });
    EXPECT_FALSE(ChooseSwapLocation(input, full).usable);

    const std::string given = dir.MakeDir("given");
    input.swapDirectory = given;
    location = ChooseSwapLocation(input, full);
    EXPECT_TRUE(location.usable);
    EXPECT_EQ(location.batchBase, given + "/~ELKORIX");
    ASSERT_EQ(chdir(start.c_str()), 0);
}

// A /SWP= directory (or the current one) serves only when no other user can
// remove or replace the run files in it; the refusal names the directory
// and what is wrong with it, not memory or disk space.
TEST(SwapLocation, ASharedDirectoryMustPassTheOwnerAndModeTest) {
    testing::TempDir dir;
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner;   // 0: ours (the test may not be root)
        HostText why;  // RunDirectoryRefused's reason; BigLettersNoFont: none
    } cases[] = {
        {"private", 0700, 0, HostText::BigLettersNoFont},
        {"readable", 0755, 0, HostText::BigLettersNoFont},
        {"sticky", 01777, 0, HostText::BigLettersNoFont},
        {"open", 0777, 0, HostText::RunDirReasonOthersWrite},
        {"group", 0770, 0, HostText::RunDirReasonOthersWrite},
        {"foreign", 0755, 65534, HostText::RunDirReasonForeignOwner},
    };
    SwapSpace space([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
    for (const auto& c : cases) {
        if (c.owner != 0 && geteuid() != 0) continue;  // needs root to give a directory away
        const std::string path = dir.MakeDir(c.name);
        // Set after the directory is made, since the umask could drop the very bits under test. In
        // the sticky case others may write, but cannot remove or rename our files, so it passes
        // where plain 0777 fails.
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (c.owner != 0) {
            ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
        }
        SwapLocationInput input;
        input.menuFile = "DEMO.MNU";
        input.swapDirectory = path;
        const SwapLocation location = ChooseSwapLocation(input, space);
        if (c.why == HostText::BigLettersNoFont) {
            EXPECT_TRUE(location.usable) << c.name << ": " << location.refusal;
            continue;
        }
        EXPECT_FALSE(location.usable) << c.name;
        EXPECT_NE(location.refusal.find(path), std::string::npos) << location.refusal;
        EXPECT_NE(location.refusal.find(HostTextString(c.why)), std::string::npos)
            << location.refusal;
    }
    // The target passed as the first case of the table, so the refusal can come only from the
    // link.
    ASSERT_EQ(symlink((dir / "private").c_str(), (dir / "link").c_str()), 0);
    SwapLocationInput input;
    input.menuFile = "DEMO.MNU";
    input.swapDirectory = dir / "link";
    EXPECT_NE(ChooseSwapLocation(input, space)
                  .refusal.find(HostTextString(HostText::RunDirReasonNotDirectory)),
              std::string::npos);
}

}  // namespace
}  // namespace vx
