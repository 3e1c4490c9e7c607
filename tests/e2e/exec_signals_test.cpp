// Signals while a child runs: Ctrl+C belongs to the child, a termination
// request leaves no run file behind, and a shell killed outright does not
// stop the next one from running commands.
#include <signal.h>
#include <sys/wait.h>

#include "exec_session.h"
#include "harness/case_names.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kF10;

using e2e::ExecItem;
using e2e::ExecShell;
using testing::ReadWholeFile;

// The first line of the block routes the output (or is a comment); the
// child then shows that it started and sleeps far longer than any test.
std::vector<std::string> SleepingBlock(const std::string& route) {
    return {route, "touch commence", "sleep 30", "touch apres"};
}

const char* const kRoutes[] = {"* sortie sur le terminal", "ROUTEFILE sortie.txt \"Patience\"",
                               "ROUTEMESSAGE", "ROUTEMESSAGE /NOCLS"};

struct SignalRun : e2e::ExecTest {
    bool started() const { return e2e::Exists(dir / "commence"); }
};

class CtrlC : public SignalRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(CtrlC, EndsTheChildNotTheShell) {
    writeMenu({{"IDDORT", SleepingBlock(GetParam())}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitUntil([&] { return started(); }, 5000)) << shell->screenText();
    shell->type("\x03");
    // Far sooner than the 30 seconds of the sleep.
    ASSERT_TRUE(shell.WaitRunEnded([] { return true; }, 5000)) << shell->screenText();
    EXPECT_FALSE(e2e::Exists(dir / "apres"));
    // A routed file opens in an editor once the run is over.
    if (std::string_view(GetParam()).starts_with("ROUTEFILE")) {
        ASSERT_TRUE(shell->waitForText("sortie.txt", 5000)) << shell->screenText();
        shell->type("\x1b");
    }
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("Erreur"), std::string::npos) << shell->screenText();
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP").empty());
    // Still the shell's to end.
    shell->type(kF10);
    const std::optional<int> status = shell->waitExit(5000);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(test::DescribeLeftoverModes(shell.session()), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, CtrlC, ::testing::ValuesIn(kRoutes), testing::PrintedName());

struct SignalCase {
    const char* route;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.route << " " << testing::SignalName(c.signal);
}

class Termination : public SignalRun, public ::testing::WithParamInterface<SignalCase> {};

// Every signal whose default ends the process, and the fatal ones: the
// terminal comes back, the run files go, and the process still ends by
// that signal.
TEST_P(Termination, LeavesNoRunFileBehind) {
    const SignalCase c = GetParam();
    writeMenu({{"IDDORT", SleepingBlock(c.route)}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitUntil([&] { return started(); }, 5000)) << shell->screenText();
    ASSERT_FALSE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT").empty());
    shell->sendSignal(c.signal);
    const std::optional<int> status = shell->waitExit(5000);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << *status;
    EXPECT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT"),
              std::vector<std::string>{});
    EXPECT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP"),
              std::vector<std::string>{});
    EXPECT_FALSE(e2e::Exists(dir / "apres"));
    EXPECT_EQ(test::DescribeLeftoverModes(shell.session()), "");
}

std::vector<SignalCase> TerminationCases() {
    std::vector<SignalCase> cases;
    for (const char* route : kRoutes) cases.push_back({route, SIGTERM});
    for (int signal : {SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                       SIGXFSZ, SIGPOLL, SIGSEGV, SIGABRT, SIGSYS, SIGTRAP})
        cases.push_back({kRoutes[0], signal});
    cases.push_back({kRoutes[0], SIGPWR});
    cases.push_back({kRoutes[0], SIGRTMIN + 3});
    cases.push_back({"ROUTEFILE sortie.txt \"Patience\"", SIGQUIT});
    cases.push_back({"ROUTEFILE sortie.txt \"Patience\"", SIGBUS});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, ::testing::ValuesIn(TerminationCases()),
                         testing::PrintedName());

// A shell killed during a run leaves its batch and swap files; they are
// nobody's now, and the next shell reuses them.
TEST_F(SignalRun, LeftoversOfAKilledShellAreReused) {
    writeMenu({{"IDDORT", SleepingBlock("* rien")}, {"IDBASE", {"echo %0 > base.txt"}}});
    {
        ExecShell killed(dir.path());
        ASSERT_TRUE(killed);
        ASSERT_TRUE(killed.WaitReady()) << killed->screenText();
        killed.Choose('a');
        ASSERT_TRUE(killed->waitUntil([&] { return started(); }, 5000));
        killed->sendSignal(SIGKILL);
        ASSERT_TRUE(killed->waitExit(5000).has_value());
    }
    ASSERT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT"),
              std::vector<std::string>{"~2E.BAT"});
    ASSERT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP"),
              std::vector<std::string>{"~2E.SWP"});

    ExecShell next(dir.path());
    ASSERT_TRUE(next);
    ASSERT_TRUE(next.WaitReady()) << next->screenText();
    next.Choose('b');
    ASSERT_TRUE(next.WaitRunEnded([&] { return e2e::Exists(dir / "base.txt"); }));
    EXPECT_EQ(ReadWholeFile(dir / "base.txt"), e2e::RunDirectoryOf(dir.path()) + "/~2E\n");
    EXPECT_EQ(next->screenText().find("Erreur"), std::string::npos) << next->screenText();
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP").empty());
}

}  // namespace
}  // namespace vx
