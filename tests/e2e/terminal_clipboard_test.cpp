// A copy in the editor reaches the terminal's own clipboard (OSC 52) as
// UTF-8, unless VELKORIX_CLIPBOARD=off turns it off.
#include "platform/terminal_clipboard.h"
#include "harness/temp_dir.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;

using e2e::ShellRun;

constexpr char kShiftEnd[] = "\x1b[1;2F";
constexpr char kCtrlIns[] = "\x1b[2;5~";
constexpr char kOsc52[] = "\x1b]52;c;";

// The start-up command file opens notes.txt, whose first line is copied.
struct CopyRun : ShellRun {
    explicit CopyRun(std::vector<std::string> environment)
        : ShellRun("E2E.MNU", 80, 25, std::move(environment), [](const testing::TempDir& d) {
              d.Write("notes.txt", "caf\xC3\xA9 cr\xC3\xA8me\nfin\n");
              d.Write("E2E.CMD", "TEXTFILE=" + (d / "notes.txt") + "\r\n");
          }) {}

    // Selects the first line and copies it; true once the shell has drawn
    // the frame after the copy (the Coller item of the clipboard enabled).
    bool copyFirstLine() {
        if (!waitForText("café crème")) return false;
        session->type(kShiftEnd);
        session->type(kCtrlIns);
        // The beep of the copy comes with it, in the same turn of the loop.
        return session->waitUntil(
            [this] { return session->output().find('\a') != std::string::npos; }, e2e::kWaitMs);
    }
};

TEST(ClipboardCopy, ACopyGoesToTheTerminalAsUtf8) {
    CopyRun run({"TERM=xterm-256color", "VELKORIX_CLIPBOARD="});
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.copyFirstLine()) << run->screenText();
    const std::string expected = kOsc52 + Base64("caf\xC3\xA9 cr\xC3\xA8me") + "\x1b\\";
    EXPECT_NE(run->output().find(expected), std::string::npos);
    run->type(kAltX);
    run->waitExit(e2e::kWaitMs);
}

TEST(ClipboardCopy, NoneWhenTurnedOffOrOnTheLinuxConsole) {
    for (const char* environment : {"VELKORIX_CLIPBOARD=off", "TERM=linux"}) {
        CopyRun run({environment});
        ASSERT_TRUE(run.session);
        ASSERT_TRUE(run.copyFirstLine()) << environment << "\n" << run->screenText();
        run->pump(200);
        EXPECT_EQ(run->output().find(kOsc52), std::string::npos) << environment;
        run->type(kAltX);
        run->waitExit(e2e::kWaitMs);
    }
}

}  // namespace
}  // namespace vx
