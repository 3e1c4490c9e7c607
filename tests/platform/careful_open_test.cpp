/*
 * Plants an entry in a fresh temporary directory, opens it through OpenCarefully and compares the
 * returned CarefulOpening with what that entry must give: a refusal, an errno value, the resolved
 * path, or a created file. The first test hands entries to another uid with chown and lchown, so
 * it needs root and skips itself otherwise; there, uid 0 plays the user. The second test covers
 * what a user meets with his own links, missing files, directories and the null device, and
 * changes no owners.
 */
#include "platform/careful_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "../harness/temp_dir.h"

namespace vx {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

// Must differ from 0, the uid the first test runs under, or the planted entries would count as the
// user's own.
constexpr uid_t kNeighbour = 65534;

// Each entry a neighbour (uid 65534) or the user could leave at the name;
// a refused open writes nothing anywhere and never blocks.
TEST(CarefulOpen, RefusesWhatANeighbourPlantedAndFollowsTheUsersOwnLinks) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make entries of another user";
    struct Case {
        const char* label;
        // Returns void because the ASSERT macros used inside the planting lambdas need that.
        std::function<void(const TempDir&, const std::string& name)> plant;
        CarefulOpenOptions options;
        OpenRefusal refusal;
        int error;
    };
    CarefulOpenOptions create;
    create.create = true;
    CarefulOpenOptions variant = create;
    variant.computedName = "ENQ.CFG";
    CarefulOpenOptions strict;
    strict.refuseForeignFiles = true;
    CarefulOpenOptions devices;
    devices.allowDevices = true;
    const auto link = [](const std::string& to, uid_t owner) {
        // Captures by value, since the returned lambda outlives the parameters of the call that
        // made it.
        return [to, owner](const TempDir& dir, const std::string& name) {
            ASSERT_EQ(symlink(to.c_str(), (dir / name).c_str()), 0);
            // lchown changes the link itself. chown would follow it, and would fail on the
            // dangling one.
            ASSERT_EQ(lchown((dir / name).c_str(), owner, owner), 0);
        };
    };
    const auto fifo = [](const TempDir& dir, const std::string& name) {
        ASSERT_EQ(mkfifo((dir / name).c_str(), 0666), 0);
    };
    const auto foreignFile = [](const TempDir& dir, const std::string& name) {
        dir.Write(name, "theirs");
        ASSERT_EQ(chown((dir / name).c_str(), kNeighbour, kNeighbour), 0);
        ASSERT_EQ(chmod((dir / name).c_str(), 0666), 0);
    };
    // Relative targets resolve beside the link, so "victim" is the file in the same directory,
    // while "nothing" is not there. The link to /dev/zero belongs to uid 0, so it is followed and
    // the refusal comes from the device behind it. In the last row no rule refuses; ENXIO is what
    // a non-blocking open for writing gives on a FIFO without a reader.
    const Case cases[] = {
        {"a neighbour's link", link("victim", kNeighbour), create, OpenRefusal::ForeignLink, ELOOP},
        {"a dangling link of ours", link("nothing", 0), create, OpenRefusal::DanglingLink, ENOENT},
        {"a FIFO", fifo, create, OpenRefusal::NotRegularFile, EINVAL},
        {"a device", link("/dev/zero", 0), create, OpenRefusal::NotRegularFile, EINVAL},
        {"a neighbour's file where those are refused", foreignFile, strict,
         OpenRefusal::ForeignFile, EPERM},
        {"a FIFO where devices are allowed, nobody reading", fifo, devices, OpenRefusal::None,
         ENXIO},
    };
    for (const Case& c : cases) {
        // A new directory for each case; a second symlink or mkfifo at "out" would fail with
        // EEXIST.
        TempDir dir;
        dir.Write("victim", "keep me");
        c.plant(dir, "out");
        const CarefulOpening opening = OpenCarefully(HostPath(dir / "out"), c.options);
        EXPECT_FALSE(opening.Ok()) << c.label;
        EXPECT_EQ(opening.refusal, c.refusal) << c.label;
        EXPECT_EQ(opening.error, c.error) << c.label;
        EXPECT_EQ(ReadWholeFile(dir / "victim"), "keep me") << c.label;
        // Shows that the dangling link did not lead to its target being created, though that case
        // allows creation.
        EXPECT_NE(access((dir / "nothing").c_str(), F_OK), 0) << c.label;
    }

    // A case variant of a computed name: refused when a neighbour owns it.
    TempDir dir;
    foreignFile(dir, "enq.cfg");
    // The name on disk differs from ENQ.CFG in case alone and has a foreign owner; both together
    // cause this refusal, as the next two checks show.
    EXPECT_EQ(OpenCarefully(HostPath(dir / "enq.cfg"), variant).refusal,
              OpenRefusal::ForeignCaseVariant);
    EXPECT_TRUE(OpenCarefully(HostPath(dir / "enq.cfg"), create).Ok());  // no computed name
    dir.Write("own.cfg", "ours");
    variant.computedName = "OWN.CFG";
    EXPECT_TRUE(OpenCarefully(HostPath(dir / "own.cfg"), variant).Ok());
}

TEST(CarefulOpen, FollowsOwnLinksCreatesMissingFilesAndTakesTheNullDevice) {
    TempDir dir;
    dir.Write("real/text.txt", "old");
    ASSERT_EQ(symlink("real/text.txt", (dir / "link").c_str()), 0);
    ASSERT_EQ(symlink("link", (dir / "link2").c_str()), 0);
    CarefulOpenOptions options;
    options.create = true;
    options.createMode = 0640;
    const CarefulOpening followed = OpenCarefully(HostPath(dir / "link2"), options);
    ASSERT_TRUE(followed.Ok()) << followed.error;
    // Two hops, link2 to link to real/text.txt: the path reported is the final file, not the name
    // asked for.
    EXPECT_EQ(followed.path.value, dir / "real/text.txt");
    EXPECT_FALSE(followed.created);

    // A fixed umask makes the mode predictable: 0640 has no bit in common with 022 and stays
    // whole, where 077 would leave 0600. The old mask returns before an ASSERT can leave the test.
    const mode_t mask = umask(022);
    const CarefulOpening made = OpenCarefully(HostPath(dir / "new.txt"), options);
    umask(mask);
    ASSERT_TRUE(made.Ok());
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.info.st_mode & 07777, 0640u);

    options.create = false;
    EXPECT_EQ(OpenCarefully(HostPath(dir / "absent"), options).error, ENOENT);
    EXPECT_EQ(OpenCarefully(HostPath(dir.path()), options).error, EISDIR);
    // allowDevices is still false here, so the null device is an exception to the rule that turned
    // /dev/zero away.
    EXPECT_TRUE(OpenCarefully(HostPath("/dev/null"), options).Ok());
    ASSERT_EQ(symlink("loop", (dir / "loop").c_str()), 0);
    EXPECT_EQ(OpenCarefully(HostPath(dir / "loop"), options).error, ELOOP);
}

}  // namespace
}  // namespace vx
