// The real shell at rest: its first frame is the settled screen, written
// once, and with no clock it sleeps until something happens.
#include <string>

#include "harness/process_figures.h"
#include "shell_session.h"

namespace vx {
namespace {

using e2e::ShellRun;
using test::Wakeups;
using test::Writes;

TEST(ShellIdle, TheFirstWholeFrameHasTheBarOpenAndThenTheShellSleeps) {
    ShellRun run;
    ASSERT_TRUE(run.session);
    // The status line is the last row a frame writes.
    ASSERT_TRUE(run->waitUntil(
        [&] {
            return run->row(0).find("Programmes") != std::string::npos &&
                   run.statusLine().find_first_not_of(' ') != std::string::npos;
        },
        e2e::kWaitMs))
        << run->screenText();
    EXPECT_NE(run->attributesAt(2, 0).background, run->attributesAt(40, 0).background)
        << "the first frame shows the bar closed";

    const pid_t pid = run->pid();
    run->pump(50);  // the shell finishes its write and goes to sleep
    const long writes = Writes(pid);
    const long wakeups = Wakeups(pid);
    ASSERT_GE(wakeups, 0) << "no /proc figures";
    run->pump(300);
    EXPECT_EQ(Wakeups(pid), wakeups) << "the shell woke up with nothing to do";
    EXPECT_EQ(Writes(pid), writes) << "the shell drew again with nothing to do";
}

}  // namespace
}  // namespace vx
