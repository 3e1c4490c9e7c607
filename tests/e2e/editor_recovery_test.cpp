// A closed terminal window, with a login shell as the session leader as in
// every terminal window or ssh session: the shell gets no SIGHUP of its own,
// only end of input, and still keeps the changed text and its settings; the
// next start offers the text back.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "common/shell_config.h"
#include "harness/temp_dir.h"
#include "shell_session.h"

namespace vx {
namespace {

using e2e::kWaitMs;

struct Shell {
    std::unique_ptr<test::PtySession> session;
    test::PtySession* operator->() { return session.get(); }
};

// The shell on dir/E2E.MNU, in that directory, under /bin/sh.
Shell StartShell(const testing::TempDir& dir, const std::string& state) {
    test::PtyOptions options;
    options.shellAsSessionLeader = true;
    options.workingDirectory = dir.path();
    options.environment = {"VELKORIX_ESCDELAY=100", "XDG_STATE_HOME=" + state, "HOME=" + state};
    std::string error;
    Shell shell{test::PtySession::Start({e2e::kShell, dir / "E2E.MNU"}, options, &error)};
    if (!shell.session) ADD_FAILURE() << error;
    return shell;
}

struct Format {
    const char* name;
    std::string before;     // the file as it was opened
    std::string recovered;  // "X" typed at its start, written as a save would
};

const Format kFormats[] = {
    {"utf8_lf", "caf\xC3\xA9\nfin\n", "Xcaf\xC3\xA9\nfin\n"},
    {"utf8_bom_crlf",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9\r\nfin\r\n",
     "\xEF\xBB\xBF"
     "Xcaf\xC3\xA9\r\nfin\r\n"},
    {"cp437_crlf", "caf\x82\r\nfin\r\n", "Xcaf\x82\r\nfin\r\n"},
};

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.name;
}

class ClosedTerminal : public ::testing::TestWithParam<Format> {};

TEST_P(ClosedTerminal, KeepsTheChangedTextInItsFormatAndTheSettingsAndTheNextStartOffersIt) {
    const Format& format = GetParam();
    testing::TempDir dir, state;
    std::filesystem::copy_file(e2e::kFixtures + "/E2E.MNU", dir / "E2E.MNU");
    dir.Write("notes.txt", format.before);
    dir.Write("E2E.CMD", "TEXTFILE=notes.txt\r\n");
    {
        Shell shell = StartShell(dir, state.path());
        ASSERT_TRUE(shell.session);
        ASSERT_TRUE(shell->waitForText("café", kWaitMs)) << shell->screenText();
        shell->type("X");
        ASSERT_TRUE(shell->waitForText("Xcafé", kWaitMs)) << shell->screenText();
        shell->hangUp();
        const std::optional<int> status = shell->waitExit(kWaitMs);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
    }
    const std::string recovered = dir / "notes.txt.vx-recover";
    EXPECT_EQ(testing::ReadWholeFile(recovered), format.recovered);
    EXPECT_EQ(testing::ReadWholeFile(dir / "notes.txt"), format.before);
    const std::string config = testing::ReadWholeFile(dir / "E2E.CFG");
    EXPECT_EQ(std::count(config.begin(), config.end(), '\n'), kShellConfigLines);

    // Listed by its full path, and offered at the next start, which opens
    // it when the user says Oui; then it is no longer offered.
    std::filesystem::remove(dir / "E2E.CMD");
    const std::string list = state / "velkorix/recovered.lst";
    EXPECT_EQ(testing::ReadWholeFile(list), recovered + "\n");
    {
        Shell next = StartShell(dir, state.path());
        ASSERT_TRUE(next.session);
        ASSERT_TRUE(next->waitForText("Les ouvrir", kWaitMs)) << next->screenText();
        EXPECT_TRUE(next->waitForText("notes.txt.vx-recover", kWaitMs)) << next->screenText();
        next->type("o");
        EXPECT_TRUE(next->waitForText("Xcafé", kWaitMs)) << next->screenText();
    }
    EXPECT_FALSE(std::filesystem::exists(list));
}

INSTANTIATE_TEST_SUITE_P(Formats, ClosedTerminal, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Annule keeps the offer for the next start; Non drops it, the file stays.
TEST(RecoveredTexts, AnnuleKeepsTheOfferAndNonDropsIt) {
    testing::TempDir dir, state;
    std::filesystem::copy_file(e2e::kFixtures + "/E2E.MNU", dir / "E2E.MNU");
    const std::string recovered = dir.Write("notes.txt.vx-recover", "gardé\n");
    ASSERT_TRUE(std::filesystem::create_directories(state / "velkorix"));
    std::filesystem::permissions(state / "velkorix", std::filesystem::perms::owner_all);
    const std::string list = state.Write("velkorix/recovered.lst", recovered + "\n");
    for (const char* answer : {"\x1b", "n"}) {
        Shell shell = StartShell(dir, state.path());
        ASSERT_TRUE(shell.session);
        ASSERT_TRUE(shell->waitForText("Les ouvrir", kWaitMs)) << shell->screenText();
        shell->type(answer);
        ASSERT_TRUE(shell->waitForTextGone("Les ouvrir", kWaitMs)) << shell->screenText();
        EXPECT_EQ(shell->screenText().find("gardé"), std::string::npos) << shell->screenText();
        const bool kept = answer[0] == '\x1b';
        EXPECT_EQ(std::filesystem::exists(list), kept) << answer;
    }
    EXPECT_EQ(testing::ReadWholeFile(recovered), "gardé\n");
}

}  // namespace
}  // namespace vx
