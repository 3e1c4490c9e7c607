// Routed output: ROUTEMESSAGE shows what the command printed in a box,
// ROUTEFILE keeps the shell's screen with its wait box during the run, and
// a failing last command is not an error of the shell.
#include "exec_session.h"
#include "harness/case_names.h"

namespace vx {
namespace {

using e2e::ExecItem;
using e2e::ExecShell;
using testing::ReadWholeFile;

using RoutedRun = e2e::ExecTest;

// The box's top row: the title between the frame's corners.
struct BoxTop {
    int row = -1;
    int width = 0;
};
BoxTop FindBoxTitled(test::PtySession& session, const std::string& title) {
    for (int y = 0; y < session.rows(); ++y) {
        const std::string text = session.row(y);
        if (text.find(title) == std::string::npos) continue;
        const std::size_t left = text.find("\u2554");    // ╔
        const std::size_t right = text.rfind("\u2557");  // ╗
        if (left == std::string::npos || right == std::string::npos) continue;
        // Columns: count the characters, not the UTF-8 bytes.
        int width = 0;
        for (std::size_t i = left; i <= right; ++i)
            width += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        return {y, width};
    }
    return {};
}

struct MessageCase {
    const char* route;
    const char* lastLine;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.route << " " << c.lastLine;
}

class RoutedMessage : public RoutedRun, public ::testing::WithParamInterface<MessageCase> {};

// Also when the last command fails: the child's status is not the shell's error.
TEST_P(RoutedMessage, TheOutputShowsInItsBox) {
    const MessageCase c = GetParam();
    writeMenu(
        {{"IDMESSAGE", {c.route, "echo '  Bonjour du programme  '", "echo fin", c.lastLine}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Bonjour du programme fin", 5000)) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("Erreur"), std::string::npos) << shell->screenText();
    // "Bonjour du programme fin " has 25 characters: the box is 25 + 5 wide.
    EXPECT_EQ(FindBoxTitled(shell.session(), "Information").width, 30) << shell->screenText();
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT").empty());
    EXPECT_EQ(ReadWholeFile(dir / "$$OUT."), "  Bonjour du programme  \nfin\n");
    shell->type("\r");
    ASSERT_TRUE(shell->waitForTextGone("Bonjour du programme")) << shell->screenText();
    EXPECT_TRUE(shell.WaitReady()) << shell->screenText();
}

INSTANTIATE_TEST_SUITE_P(Routes, RoutedMessage,
                         ::testing::Values(MessageCase{"ROUTEMESSAGE", "true"},
                                           MessageCase{"ROUTEMESSAGE", "false"},
                                           MessageCase{"ROUTEMESSAGE /NOCLS", "exit 1"}),
                         testing::PrintedName());

TEST_F(RoutedRun, ALongerOutputWidensTheBox) {
    // 120 characters: a box of 120 div 3 + 5 = 45 columns.
    writeMenu({{"IDLONG", {"ROUTEMESSAGE", "printf '%%0119d\\n' 0"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Information", 5000)) << shell->screenText();
    EXPECT_EQ(FindBoxTitled(shell.session(), "Information").width, 45) << shell->screenText();
}

// With ROUTEFILE the shell's screen stays up, showing the wait box, while
// the command runs; the output lands in the named file.
TEST_F(RoutedRun, RouteFileShowsTheWaitBoxDuringTheRun) {
    writeMenu({{"IDFICHIER",
                {"ROUTEFILE sortie.txt \"Patientez un instant\"", "touch commence",
                 "while [ ! -e continue ]; do sleep 0.02; done", "echo fini"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitUntil([&] { return e2e::Exists(dir / "commence"); }, 5000));
    ASSERT_TRUE(shell->waitForText("Patientez un instant")) << shell->screenText();
    EXPECT_TRUE(shell->modes().alternateScreen);
    EXPECT_FALSE(shell->modes().mouseTracking);  // handed over: cooked mode
    EXPECT_NE(FindBoxTitled(shell.session(), "Information").row, -1) << shell->screenText();
    dir.Write("continue", "");
    ASSERT_TRUE(shell.WaitRunEnded([] { return true; }));
    EXPECT_TRUE(shell->waitForTextGone("Patientez un instant")) << shell->screenText();
    EXPECT_TRUE(shell->modes().mouseTracking);
    EXPECT_EQ(ReadWholeFile(dir / "sortie.txt"), "fini\n");
}

}  // namespace
}  // namespace vx
