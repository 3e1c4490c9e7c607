// Each item run leaves one line in the --log file: who, which menu and
// item, when, and how it ended; never a value typed or stored, nor the
// menu password.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "common/password_scramble.h"
#include "common/shell_config.h"
#include "exec_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;

using e2e::ExecShell;

// One element for each line, without its break: "a\nb\n" gives two, not three, and empty text
// gives none, so the size is the number of runs logged.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Adds nothing to the base, which brings dir and writeMenu; it only gives these tests a suite
// name.
struct RunLogTest : e2e::ExecTest {};

TEST_F(RunLogTest, TwoRunsOneFailingLeaveTwoLinesWithoutValues) {
    ShellConfigFile config;
    // %G3 in the first item's command reads this entry, so the value passes through the shell and
    // could end up in the log.
    config.globals[3] = "global-secret";
    config.config.menuPassword = ScramblePassword("PWSECRET", ScrambleDirection::Scramble);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the shell starts.
    std::ofstream(dir / "E2E.CFG", std::ios::binary) << FormatShellConfig(config);
    // The first item uses all three values and touches done1 last; the second touches done2 first,
    // because nothing after its exit would run.
    writeMenu(
        {{"IDBIEN",
          {"DIALOG \"Votre nom\" \"*[@]\"", "echo %1 %G3 %PASSWORD > out.txt", "touch done1"}},
         {"IDECHEC", {"touch done2", "exit 3"}}});
    const std::string log = dir / "runs.log";
    {
        ExecShell shell(dir.path(), 80, 25, {}, {}, {"--log=" + log});
        ASSERT_TRUE(shell);
        ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
        shell.Choose('a');
        ASSERT_TRUE(shell->waitForText("Votre nom", 5000)) << shell->screenText();
        shell->type("typed-secret\r");
        ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done1"); }))
            << shell->screenText();
        ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
        shell.Choose('b');
        ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done2"); }))
            << shell->screenText();
        // done2 exists before `exit 3` has run, so the second log line can come later than the
        // file and has to be polled for.
        ASSERT_TRUE(
            shell->waitUntil([&] { return Lines(testing::ReadWholeFile(log)).size() == 2; }, 5000));
        shell->type(kAltX);
        shell->waitExit(5000);
    }
    // The values did reach the program.
    EXPECT_EQ(testing::ReadWholeFile(dir / "out.txt"), "typed-secret global-secret PWSECRET\n");

    const std::string text = testing::ReadWholeFile(log);
    const std::vector<std::string> lines = Lines(text);
    // Must stop the test on a mismatch: lines[0] and lines[1] are read below.
    ASSERT_EQ(lines.size(), 2u) << text;
    // The / binds tighter than the +, so the path is joined first; the space at each end makes the
    // whole field match.
    const std::string menu = " menu=" + dir / "E2E.MNU" + " ";
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("user=")) << line;
        EXPECT_NE(line.find(" tty=/dev/pts/"), std::string::npos) << line;
        EXPECT_NE(line.find(menu), std::string::npos) << line;
        EXPECT_NE(line.find(" start=20"), std::string::npos) << line;
        EXPECT_NE(line.find(" end=20"), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find(" item=IDBIEN "), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" exit=0")) << lines[0];
    EXPECT_NE(lines[1].find(" item=IDECHEC "), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" exit=3")) << lines[1];
    // The search heeds case, so "secret" would not find PWSECRET; "typed" and "secret" catch a
    // value logged only in part.
    for (const char* value : {"typed-secret", "global-secret", "PWSECRET", "typed", "secret"})
        EXPECT_EQ(text.find(value), std::string::npos) << value;

    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // The mask drops the file type bits; what remains is read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A log that a planted link or another file would take is refused before
// the shell starts, and says why.
TEST_F(RunLogTest, ALogThatCannotBeTakenStopsTheStart) {
    dir.Write("target", "");
    // The target exists and is empty: a write through the link would show in the last check.
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link.log").c_str()), 0);
    writeMenu({{"IDBIEN", {"true"}}});
    ExecShell shell(dir.path(), 80, 25, {}, {}, {"--log=" + (dir / "link.log")});
    ASSERT_TRUE(shell);
    const std::optional<int> status = shell->waitExit(5000);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_NE(shell->output().find("symbolic link"), std::string::npos) << shell->output();
    EXPECT_EQ(testing::ReadWholeFile(dir / "target"), "");
}

}  // namespace
}  // namespace vx
