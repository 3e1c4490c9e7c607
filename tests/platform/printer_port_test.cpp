/*
 * Runs the printer port code against real files, FIFOs and links in a temporary directory, with
 * small shell scripts in place of the print programs. A port's setting in the environment is
 * mapped to a queue, a device path or nothing, and opening the port gives a state, a reason and,
 * when it is ready, a job that takes text through Send and reports its outcome from Finish.
 * Settings and scripts are read afresh at each call, so a test changes them between calls and
 * needs no reset. Tests about another user's files skip themselves where ownership cannot be
 * changed.
 */
#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "platform/monotonic_clock.h"

namespace vx {
namespace {

// Binary, so that carriage returns and bytes above 0x7F compare as written. A file that cannot be
// opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The ports with nothing but `settings`, and a PATH of stand-in programs.
struct PrinterPorts : ::testing::Test {
    testing::TempDir dir;
    // The search path holds this directory alone, so a print program is absent until a test writes
    // one, and the scripts must name tools such as /bin/cat in full. `dir` has to stay declared
    // before this member, whose initialiser uses it.
    testing::ScopedEnvironment path{"PATH", dir.path()};
    testing::ScopedEnvironment lpt1{"VELKORIX_LPT1", std::nullopt};
    testing::ScopedEnvironment lpt2{"VELKORIX_LPT2", std::nullopt};
    testing::ScopedEnvironment lpt3{"VELKORIX_LPT3", std::nullopt};

    // Writing the same name again replaces the script, which is how one test goes through several
    // answers.
    void program(const std::string& name, const std::string& body) {
        dir.Write(name, "#!/bin/sh\n" + body);
        chmod((dir / name).c_str(), 0755);
    }
};

TEST_F(PrinterPorts, SettingsMapEachPortToACupsQueueOrAPath) {
    ::setenv("VELKORIX_LPT2", "/dev/usb/lp0", 1);
    ::setenv("VELKORIX_LPT3", "hall printer", 1);
    // Ports count from 0, so index 1 is LPT2. An absolute path makes a device, while any other
    // text here, spaces included, is a queue name.
    EXPECT_EQ(MapPrinterPort(1).kind, PortMapping::Kind::device);
    EXPECT_EQ(MapPrinterPort(1).target, "/dev/usb/lp0");
    EXPECT_EQ(MapPrinterPort(2).kind, PortMapping::Kind::cups);
    EXPECT_EQ(MapPrinterPort(2).target, "hall printer");
    // Only 0 to 2 are ports; an index on either side maps to nothing instead of failing.
    EXPECT_EQ(MapPrinterPort(3).kind, PortMapping::Kind::none);
    EXPECT_EQ(MapPrinterPort(-1).kind, PortMapping::Kind::none);
    // No setting and no lpstat: LPT1 has nothing either.
    EXPECT_EQ(MapPrinterPort(0).kind, PortMapping::Kind::none);
}

TEST_F(PrinterPorts, Lpt1WithoutSettingIsTheCupsDefaultAskedInEnglish) {
    // The script prints its line only for -d under LC_ALL=C, so getting "office" proves both the
    // argument and the locale.
    program(
        "lpstat",
        "[ \"$1\" = -d ] && [ \"$LC_ALL\" = C ] && echo 'system default destination: office'\n");
    EXPECT_EQ(MapPrinterPort(0).kind, PortMapping::Kind::cups);
    EXPECT_EQ(MapPrinterPort(0).target, "office");
    EXPECT_EQ(MapPrinterPort(1).kind, PortMapping::Kind::none);  // only LPT1 falls back
    program("lpstat", "echo 'no system default destination'\n");
    EXPECT_EQ(MapPrinterPort(0).kind, PortMapping::Kind::none);
}

TEST_F(PrinterPorts, CupsStates) {
    ::setenv("VELKORIX_LPT1", "office", 1);
    // Neither program exists yet, and the missing lp is the reason given.
    EXPECT_EQ(OpenPrinterPort(0).reason, PortReason::lpMissing);
    program("lp", "/bin/cat >/dev/null\n");
    const struct {
        std::string lpstat;
        PortState state;
        PortReason reason;
    } cases[] = {
        {"echo \"printer $2 is idle.  enabled since Tue\"", PortState::ready, PortReason::none},
        {"echo \"printer $2 disabled since Tue -\"", PortState::notReady,
         PortReason::queueDisabled},
        {"echo 'lpstat: Invalid destination name in list \"office\".' >&2; exit 1",
         PortState::notAvailable, PortReason::unknownDestination},
        {"/bin/sleep 30", PortState::notAvailable, PortReason::unknownDestination},
    };
    for (const auto& c : cases) {
        program("lpstat", c.lpstat + "\n");
        const uint64_t start = MonotonicMilliseconds();
        // The script that sleeps 30 seconds must be given up after 300 ms, and then counts as an
        // unknown destination. The bound of 1500 ms leaves room for a slow machine.
        const PortOpening opening = OpenPrinterPort(0, {.lpstatMs = 300});
        EXPECT_LE(MonotonicMilliseconds() - start, 1500u);
        EXPECT_EQ(opening.state, c.state) << c.lpstat;
        EXPECT_EQ(opening.reason, c.reason) << c.lpstat;
        EXPECT_EQ(opening.job != nullptr, c.state == PortState::ready);
    }
}

TEST_F(PrinterPorts, AFileIsCreatedOwnerOnlyAndAppendedTo) {
    const std::string file = dir / "printed.txt";
    ::setenv("VELKORIX_LPT3", file.c_str(), 1);
    // The second text is split after \x1b because the E would otherwise be read as another hex
    // digit of the escape. Its round opens the file the first one made, which shows the appending.
    for (const std::string text : {"one\r\n",
                                   "\x1b"
                                   "E\x82\r\n"}) {
        PortOpening opening = OpenPrinterPort(2);
        ASSERT_EQ(opening.state, PortState::ready);
        EXPECT_TRUE(opening.job->TakesInitialisation());
        EXPECT_TRUE(opening.job->Send(text));
        EXPECT_EQ(opening.job->Finish().kind, JobFailure::Kind::none);
    }
    EXPECT_EQ(Contents(file),
              "one\r\n\x1b"
              "E\x82\r\n");  // raw CP437 bytes
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrinterPorts, WhatCannotBeOpenedIsNotReadyAndNeverWaits) {
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {fifo, ENXIO},  // nobody reads it: refused at once
        {dir.path(), EISDIR},
        {dir / "missing/printed.txt", ENOENT},
        {"/dev/velkorix-no-such-printer", ENOENT},  // no file made in its place
    };
    // State and reason are the same for all four paths; only the errno in `error` tells them
    // apart.
    for (const auto& c : cases) {
        ::setenv("VELKORIX_LPT1", c.path.c_str(), 1);
        const PortOpening opening = OpenPrinterPort(0);
        EXPECT_EQ(opening.state, PortState::notReady) << c.path;
        EXPECT_EQ(opening.reason, PortReason::cannotOpen) << c.path;
        EXPECT_EQ(opening.error, c.error) << c.path;
    }
}

TEST_F(PrinterPorts, ALinkPlantedByAnotherUserIsNotFollowed) {
    const std::string target = dir.Write("profile", "mine\n");
    const std::string link = dir / "printed.prn";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ::setenv("VELKORIX_LPT1", link.c_str(), 1);
    {
        PortOpening own = OpenPrinterPort(0);  // the user's own link is followed
        ASSERT_EQ(own.state, PortState::ready);
        own.job->Send("x");
        own.job->Finish();
    }
    EXPECT_EQ(Contents(target), "mine\nx");
    // lchown changes the link itself, not the file it names.
    if (lchown(link.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "only root can give a link away";
    const PortOpening foreign = OpenPrinterPort(0);
    EXPECT_EQ(foreign.state, PortState::notReady);
    EXPECT_EQ(foreign.reason, PortReason::foreignLink);
    EXPECT_EQ(Contents(target), "mine\nx");
}

// A file another user left writable by all at the port's path would get the
// user's print jobs.
TEST_F(PrinterPorts, AFileOfAnotherUserGetsNoJob) {
    const std::string file = dir.Write("printed.prn", "theirs\n");
    if (chown(file.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "only root can give a file away";
    // Open to all, so the mode bits cannot be what refuses the job.
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    ::setenv("VELKORIX_LPT1", file.c_str(), 1);
    const PortOpening opening = OpenPrinterPort(0);
    EXPECT_EQ(opening.state, PortState::notReady);
    EXPECT_EQ(opening.reason, PortReason::foreignFile);
    EXPECT_EQ(opening.job, nullptr);
}

TEST_F(PrinterPorts, AFifoThatStopsTakingDataEndsTheJobInsteadOfHangingIt) {
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("VELKORIX_LPT1", fifo.c_str(), 1);
    // The default action of SIGPIPE would end this test program.
    struct sigaction fallback {
    }, saved{};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &fallback, &saved);
    // One mebibyte is more than a pipe holds by default (64 KiB on Linux), so Send must meet a
    // full pipe, whereas "small" fits without being read.
    const std::string big(1 << 20, 'x');
    for (const bool readerLeaves : {false, true}) {
        // A reader that holds the FIFO open and reads nothing.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        // The reader has to be there before the port opens, or the opening fails with ENXIO.
        ASSERT_GE(reader, 0);
        PortOpening opening = OpenPrinterPort(0, {.stallMs = 200});
        ASSERT_EQ(opening.state, PortState::ready);
        EXPECT_TRUE(opening.job->Send("small"));
        // Closed before the big Send, the reader causes EPIPE; kept open until after Finish, it
        // leaves a full pipe and the 200 ms stall limit ends the job.
        if (readerLeaves) close(reader);
        const uint64_t start = MonotonicMilliseconds();
        EXPECT_FALSE(opening.job->Send(big));
        EXPECT_LT(MonotonicMilliseconds() - start, 1500u);
        const JobFailure failure = opening.job->Finish();
        if (readerLeaves) {
            EXPECT_EQ(failure.kind, JobFailure::Kind::writeFailed);
            EXPECT_EQ(failure.error, EPIPE);
        } else {
            EXPECT_EQ(failure.kind, JobFailure::Kind::deviceStalled);
            close(reader);
        }
    }
    sigaction(SIGPIPE, &saved, nullptr);
}

}  // namespace
}  // namespace vx
