// A shell that is killed or loses its terminal still saves its settings and
// leaves the terminal as it found it.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "common/shell_config.h"
#include "harness/case_names.h"
#include "platform/terminal_signals.h"
#include "shell_session.h"

namespace vx {
namespace {

using e2e::ShellRun;

struct SignalCase {
    int signal;
    int columns, rows;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << testing::SignalName(c.signal) << " at " << c.columns << "x" << c.rows;
}

class ShellSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ShellSignals, WriteTheConfigurationAndRestoreTheTerminal) {
    const SignalCase c = GetParam();
    ShellRun run("E2E.MNU", c.columns, c.rows);
    ASSERT_TRUE(run.session);
    // The desktop's pattern shows once the shell is up.
    ASSERT_TRUE(run->waitForText("\u2591")) << run->screenText();
    run->sendSignal(c.signal);
    const std::optional<int> status = run->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << *status;
    EXPECT_EQ(test::DescribeLeftoverModes(*run.session), "");
    const std::string config = run.configText();
    EXPECT_EQ(std::count(config.begin(), config.end(), '\n'), kShellConfigLines);
    EXPECT_EQ(config, FormatShellConfig(ShellConfigFile{}));
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellSignals,
                         ::testing::Values(SignalCase{SIGTERM, 80, 25}, SignalCase{SIGHUP, 80, 25},
                                           SignalCase{SIGTERM, 80, 24}),
                         testing::PrintedName());

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// With no window the bar opens by itself; a signal while it is open still
// saves the settings and restores the terminal.
class ShellSignalsInMenu : public ::testing::TestWithParam<int> {};

TEST_P(ShellSignalsInMenu, TheOpenBarEndsCleanly) {
    ShellRun run;
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run->waitForText("Programmes")) << run->screenText();
    run->sendSignal(GetParam());
    const std::optional<int> status = run->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam());
    EXPECT_EQ(test::DescribeLeftoverModes(*run.session), "");
    EXPECT_EQ(run.configText(), FormatShellConfig(ShellConfigFile{}));
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellSignalsInMenu, ::testing::ValuesIn(kTerminationSignals),
                         [](const auto& info) { return testing::SignalName(info.param); });

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The shell's memory may hold a password: a crash leaves no core file, even
// where core files are allowed.
TEST(ShellCrash, LeavesNoCoreFile) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &before), 0);
    if (before.rlim_max == 0) GTEST_SKIP() << "core files are not allowed here (hard limit 0)";
    rlimit allowed = before;
    allowed.rlim_cur = before.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &allowed), 0);
    ShellRun run("E2E.MNU", 80, 25, {}, {}, true);
    setrlimit(RLIMIT_CORE, &before);  // the shell has its own copy
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->sendSignal(SIGSEGV);
    const std::optional<int> status = run->waitExit(e2e::kWaitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << *status;
    EXPECT_FALSE(WCOREDUMP(*status));
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("core")) << entry.path();
}

}  // namespace
}  // namespace vx
