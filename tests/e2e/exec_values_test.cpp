// Stored values reach the programs of a block as data: a value never runs
// as shell code, whatever the line around it holds, and no process list
// shows a value or the menu password during the run.
#include <fstream>

#include "common/password_scramble.h"
#include "common/shell_config.h"
#include "exec_session.h"

namespace vx {
namespace {

using e2e::ExecShell;
using testing::ReadWholeFile;

constexpr char kRunsCode[] = "x; touch PWNED";

struct ValuesRun : e2e::ExecTest {
    void storeValues() {
        ShellConfigFile config;
        config.globals[1] = kRunsCode;
        config.globals[2] = "(touch PWNED)";
        config.globals[3] = "global-secret";
        config.params[1].value = "param-secret";
        config.config.menuPassword = ScramblePassword("PWSECRET", ScrambleDirection::Scramble);
        std::ofstream(dir / "E2E.CFG", std::ios::binary) << FormatShellConfig(config);
    }
    // Runs the block of the only item and waits for `done` to be written.
    void runBlock(const std::vector<std::string>& lines) {
        storeValues();
        std::vector<std::string> block = lines;
        block.push_back("touch done");
        writeMenu({{"IDVALEURS", block}});
        ExecShell shell(dir.path());
        ASSERT_TRUE(shell);
        ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
        shell.Choose('a');
        ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done"); }))
            << shell->screenText();
    }
};

// A quote in a line that velkorix-cmd drops (REM) or in an escaped blank
// before `#`, a dollar just before a value, a here-document delimiter that
// holds an escaped blank: each once made the next value run.
TEST_F(ValuesRun, NoLineMakesAValueRun) {
    runBlock({
        "REM l'enquete",
        "echo %G1 >> out.txt",
        "REM \"x",
        "echo %G1 >> out.txt",
        "@REM l'x",
        "echo %G1 >> out.txt",
        "  rem l'x",
        "echo %G1 >> out.txt",
        "echo \"$%G2\" >> out.txt",
        "echo a\\ #%G1 >> out.txt",
        "cat <<E\\ F >> out.txt",
        "corps",
        "E F",
        "echo %G1 >> out.txt",
    });
    EXPECT_FALSE(e2e::Exists(dir / "PWNED"));
    const std::string value = std::string(kRunsCode) + "\n";
    EXPECT_EQ(ReadWholeFile(dir / "out.txt"), value + value + value + value +
                                                  "$(touch PWNED)\n"
                                                  "a #" +
                                                  value + "corps\n" + value);
}

// The values reach velkorix-cmd through its environment and the script
// through a descriptor that no program of the block inherits.
TEST_F(ValuesRun, NoProcessListShowsAValue) {
    runBlock({"printf '%%s\\n' %G3 %P1 %PASSWORD > values.txt", "ps -eo args > ps.txt",
              "ls -l /proc/self/fd > fds.txt"});
    EXPECT_EQ(ReadWholeFile(dir / "values.txt"), "global-secret\nparam-secret\nPWSECRET\n");
    const std::string processes = ReadWholeFile(dir / "ps.txt");
    EXPECT_NE(processes.find("velkorix"), std::string::npos) << processes;
    for (const char* secret : {"global-secret", "param-secret", "PWSECRET"}) {
        EXPECT_EQ(processes.find(secret), std::string::npos) << processes;
    }
    EXPECT_EQ(ReadWholeFile(dir / "fds.txt").find("velkorix-run"), std::string::npos);
}

// A line where a value would decide what runs is refused in a box that
// names the line, and nothing of the block runs.
TEST_F(ValuesRun, ARefusedLineIsShownAndNothingRuns) {
    storeValues();
    writeMenu({{"IDCALCUL", {"touch ran", "echo $((%G1 + 1))"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Ligne refus\u00e9e")) << shell->screenText();
    EXPECT_NE(shell->screenText().find("echo $((%G1 + 1))"), std::string::npos)
        << shell->screenText();
    EXPECT_EQ(shell->screenText().find(kRunsCode), std::string::npos) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_FALSE(e2e::Exists(dir / "ran"));
    EXPECT_FALSE(e2e::Exists(dir / "PWNED"));
}

}  // namespace
}  // namespace vx
