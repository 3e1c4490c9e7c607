/*
 * Runs real shell scripts in the background and checks what comes back: output, errors, exit
 * status, and how the run ended. RunInBackground does everything in one call, while BackgroundRun
 * splits it into start, Write and Finish. The tests also cover the child's surroundings
 * (arguments, environment, session, terminal) and the hard cases of timeout, closed input,
 * interrupted waits and excess output. Tests that change signal handling put the old action back
 * before they end.
 */
#include "platform/background_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <fstream>
#include <sstream>

#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "platform/monotonic_clock.h"

namespace vx {
namespace {

BackgroundProgram Shell(const std::string& script, uint64_t timeoutMs = 5000) {
    return {"sh", {"-c", script}, {}, timeoutMs};
}

// Gone, or a zombie waiting for its new parent, within a second.
bool EndsSoon(pid_t pid) {
    // 100 tries with 10 ms between them make up the second. Signal 0 sends nothing and only asks
    // whether the process exists.
    for (int i = 0; i < 100; ++i) {
        if (kill(pid, 0) != 0) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string id, name, state;
        // The state is the third word of the stat line only while the program name holds no blank,
        // as with "(sleep)".
        if (stat >> id >> name >> state && state == "Z") return true;
        usleep(10000);
    }
    return false;
}

TEST(BackgroundProgram, InputGoesInAndOutputErrorsAndStatusComeBack) {
    const BackgroundOutcome run =
        RunInBackground(Shell("tr a-z A-Z; echo oops >&2; exit 3"), "request id is x-1\n");
    EXPECT_EQ(run.end, BackgroundEnd::exited);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "REQUEST ID IS X-1\n");
    EXPECT_EQ(run.errors, "oops\n");
    EXPECT_FALSE(run.Succeeded());
    // cat ends only at end of input, so with no text given its input must still be closed, or the
    // run would last until the timeout.
    EXPECT_TRUE(RunInBackground(Shell("cat >/dev/null")).Succeeded());
}

TEST(BackgroundProgram, ArgumentsAreWordsAndTheEnvironmentIsChanged) {
    // The word after the script becomes $0, so "a b; echo no" is $1. It must arrive as one word,
    // with its semicolon not run as a command. printf repeats its format for each argument, hence
    // two pairs of brackets.
    const BackgroundProgram program{
        "sh",
        {"-c", "printf '[%s]' \"$1\" \"$LC_ALL\"", "sh", "a b; echo no"},
        {{"LC_ALL", "C"}},
        5000};
    EXPECT_EQ(RunInBackground(program).output, "[a b; echo no][C]");
}

TEST(BackgroundProgram, TheChildHasNoTerminalAndASessionOfItsOwn) {
    // The parentheses keep a failed exec redirection from ending the whole script. Field 6 of the
    // stat line is the session, which equals the shell's own pid when the shell leads that
    // session.
    const BackgroundOutcome run = RunInBackground(
        Shell("if (exec 3</dev/tty) 2>/dev/null; then echo tty; else echo none; fi; "
              "echo $(cut -d' ' -f6 /proc/$$/stat) $$"));
    ASSERT_EQ(run.output.substr(0, 5), "none\n") << run.output;
    std::istringstream ids(run.output.substr(5));
    long session = 0, pid = 0;
    ASSERT_TRUE(ids >> session >> pid) << run.output;
    EXPECT_EQ(session, pid);
    EXPECT_NE(session, long(getsid(0)));
}

TEST(BackgroundProgram, AProgramThatIsNotOnPathDoesNotStart) {
    testing::TempDir dir;
    dir.Write("lp", "#!/bin/sh\n");  // not executable
    const testing::ScopedEnvironment path("PATH", dir.path());
    EXPECT_EQ(FindProgramOnPath("lp"), std::nullopt);
    const BackgroundOutcome run = RunInBackground({"lp", {}, {}, 1000}, "text");
    EXPECT_EQ(run.end, BackgroundEnd::notStarted);
    // PATH holds only this directory, and a file without execute permission counts as not found,
    // hence ENOENT rather than EACCES.
    EXPECT_EQ(run.startError, ENOENT);

    chmod((dir / "lp").c_str(), 0755);
    EXPECT_EQ(FindProgramOnPath("lp"), dir / "lp");
}

TEST(BackgroundProgram, TimeoutKillsTheWholeGroupAndReapsIt) {
    const uint64_t start = MonotonicMilliseconds();
    // The background sleep is a grandchild whose pid is the script's only output. Killing just the
    // shell would leave it running for 30 seconds; output read before the timeout is kept, so the
    // pid can be checked below.
    const BackgroundOutcome run = RunInBackground(Shell("sleep 30 & echo $!; wait", 300));
    EXPECT_LT(MonotonicMilliseconds() - start, 2000u);
    EXPECT_EQ(run.end, BackgroundEnd::timedOut);
    ASSERT_FALSE(run.output.empty());
    EXPECT_TRUE(EndsSoon(pid_t(std::stol(run.output))));
}

TEST(BackgroundProgram, AProgramThatStopsReadingFailsTheWriteWithoutSigpipe) {
    // The default action of SIGPIPE would end this test program.
    struct sigaction fallback {
    }, saved{};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &fallback, &saved);
    BackgroundRun run(Shell("exit 0"));
    ASSERT_TRUE(run.Started());
    // One MiB is far more than a pipe holds by default, so the write cannot finish in the buffer
    // alone once the shell is gone.
    const std::string big(1 << 20, 'x');
    EXPECT_FALSE(run.Write(big));
    const BackgroundOutcome outcome = run.Finish();
    sigaction(SIGPIPE, &saved, nullptr);
    EXPECT_EQ(outcome.end, BackgroundEnd::exited);
    EXPECT_EQ(outcome.writeError, EPIPE);
    // The program itself ended normally with status 0; the failed write alone makes the run
    // unsuccessful.
    EXPECT_FALSE(outcome.Succeeded());
}

TEST(BackgroundProgram, SignalsThatInterruptTheWaitsAreSurvived) {
    // A handler without SA_RESTART: every wait the alarm hits fails with EINTR.
    struct sigaction tick {
    }, saved{};
    tick.sa_handler = [](int) {};
    sigaction(SIGALRM, &tick, &saved);
    // A tick every 5 ms gives about 40 during the 0.2 s sleep, while the input is still waiting to
    // be read.
    itimerval every{{0, 5000}, {0, 5000}}, off{};
    setitimer(ITIMER_REAL, &every, nullptr);
    const BackgroundOutcome run =
        RunInBackground(Shell("/bin/sleep 0.2; wc -c"), std::string(200000, 'x'));
    // The timer must stop before the old action returns, as a late SIGALRM under the default
    // action would end the test program.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved, nullptr);
    EXPECT_TRUE(run.Succeeded()) << run.errors;
    EXPECT_EQ(std::stol(run.output), 200000);  // all of it, in spite of the interruptions
}

TEST(BackgroundProgram, CapturedOutputIsBounded) {
    const BackgroundOutcome run = RunInBackground(Shell("head -c 300000 /dev/zero"));
    // Success shows that output beyond the limit is still read and dropped; otherwise head would
    // block or die of a broken pipe.
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.output.size(), kCapturedOutputMax);
}

}  // namespace
}  // namespace vx
