// The toolkit demo on a pseudo-terminal: the menu bar opened and walked
// with the byte sequences real terminals send (xterm, application cursor
// mode, the Linux console, the Esc fallbacks), the status line's hint
// following the highlight, and the terminal's modes after every ending.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/case_names.h"

#include "harness/pty_session.h"

namespace vx {
namespace {

using test::PtyOptions;
using test::PtySession;

const std::string kDemo = std::string(VX_BINARY_DIR) + "/toolkit-demo";

// Colour index of the highlighted menu title's background (green).
constexpr int kSelectedBackground = 2;

const char kDesktopStatus[] = " Alt-X Quitte  F2 Nouvelle  F4 Ferme  F10 Menu";
const char kNewWindowHint[] = " Alt-X Quitte │ Ouvre une nouvelle fenêtre";
const char kQuitHint[] = " Alt-X Quitte │ Quitte la démonstration";
const char kAboutHint[] = " Alt-X Quitte │ Affiche les auteurs";
const char kFileBoxItem[] = "│ Nouvelle fenêtre  F2 │";
const char kHelpBoxItem[] = "│ à propos │";

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class DemoSession {
  public:
    explicit DemoSession(int columns, int rows) {
        PtyOptions options;
        options.columns = columns;
        options.rows = rows;
        // Long enough that an Esc typed apart from its letter or digit is
        // still taken as the fallback on a loaded machine; no test types a
        // lone Esc.
        options.environment = {"VELKORIX_ESCDELAY=2000"};
        std::string error;
        session_ = PtySession::Start({kDemo}, options, &error);
        if (!session_) {
            ADD_FAILURE() << error;
            return;
        }
        EXPECT_TRUE(waitStatus(kDesktopStatus)) << screen();
    }
    bool started() const { return session_ != nullptr; }
    PtySession* operator->() { return session_.get(); }
    PtySession& operator*() { return *session_; }

    std::string status() const { return Trimmed(session_->row(session_->rows() - 1)); }
    bool waitStatus(const std::string& text) {
        return session_->waitUntil([&] { return status() == text; });
    }
    bool fileBoxOpen() const { return session_->row(2).find(kFileBoxItem) != std::string::npos; }
    bool helpBoxOpen() const {
        return session_->screenText().find(kHelpBoxItem) != std::string::npos;
    }
    bool barHighlighted() const {
        return session_->attributesAt(2, 0).background == kSelectedBackground;
    }
    // Rows showing a window's title: each window sits one row below the
    // last, so every title stays in sight.
    int windows() const {
        int n = 0;
        for (int y = 0; y < session_->rows(); ++y)
            n += session_->row(y).find("Démonstration") != std::string::npos;
        return n;
    }
    bool waitWindows(int n) {
        return session_->waitUntil([&] { return windows() == n; });
    }
    // A click on the empty desktop closes whatever menu is open.
    void clickOutside() {
        const std::string at = "70;" + std::to_string(session_->rows() - 3);
        session_->type("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    }
    bool closeMenus() {
        clickOutside();
        return session_->waitUntil(
            [&] { return !fileBoxOpen() && !barHighlighted() && status() == kDesktopStatus; });
    }
    std::string screen() const { return session_->screenText(); }

  private:
    std::unique_ptr<PtySession> session_;
};

struct Opener {
    const char* name;
    const char* first;   // typed at once
    const char* second;  // typed after a pause, nullptr for none
    bool opensBox;       // false: only the bar opens
};

const Opener kOpeners[] = {
    {"Alt+F modifyOtherKeys", "\x1b[27;3;102~", nullptr, true},
    {"Alt+F csi u", "\x1b[102;3u", nullptr, true},
    {"Alt+F by Esc prefix",
     "\x1b"
     "f",
     nullptr, true},
    {"Esc then F fallback", "\x1b", "f", true},
    {"Esc then upper-case F", "\x1b", "F", true},
    {"F10 xterm", "\x1b[21~", nullptr, false},
    {"Esc 0 fallback",
     "\x1b"
     "0",
     nullptr, false},
    {"Esc then 0 fallback", "\x1b", "0", false},
};

class DemoPty : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    DemoSession start() { return DemoSession(GetParam().first, GetParam().second); }
};

TEST_P(DemoPty, EveryWayOfOpeningTheMenuBar) {
    DemoSession demo = start();
    ASSERT_TRUE(demo.started());
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.name);
        demo->type(opener.first);
        if (opener.second) {
            // Let the Esc arrive on its own, as a user types it.
            demo->pump(30);
            demo->type(opener.second);
        }
        if (opener.opensBox) {
            EXPECT_TRUE(demo->waitUntil([&] { return demo.fileBoxOpen(); })) << demo.screen();
        } else {
            EXPECT_TRUE(demo->waitUntil([&] { return demo.barHighlighted(); })) << demo.screen();
            EXPECT_FALSE(demo.fileBoxOpen());
            demo->type("\x1b[B");  // Down drops the box
            EXPECT_TRUE(demo->waitUntil([&] { return demo.fileBoxOpen(); })) << demo.screen();
        }
        EXPECT_TRUE(demo.waitStatus(kNewWindowHint)) << demo.status();
        EXPECT_TRUE(demo.closeMenus()) << demo.screen();
    }
    EXPECT_EQ(demo.windows(), 1);
}

struct Step {
    const char* name;
    const char* bytes;
    const char* status;  // the status line after it
    bool helpBox;        // the Aide box is the one open
};

// From the open Fichier box on Nouvelle fenêtre.
const Step kWalk[] = {
    // Past the disabled Imprime and the captioned separator onto the
    // Fenêtres submenu item, which has no hint of its own.
    {"Down csi", "\x1b[B", kDesktopStatus, false},
    {"Down ss3", "\x1bOB", kQuitHint, false},
    {"Up ss3", "\x1bOA", kDesktopStatus, false},
    {"Up csi", "\x1b[A", kNewWindowHint, false},
    {"Right csi opens the neighbour", "\x1b[C", kAboutHint, true},
    {"Left ss3 comes back", "\x1bOD", kNewWindowHint, false},
    {"Right ss3", "\x1bOC", kAboutHint, true},
    {"Left csi", "\x1b[D", kNewWindowHint, false},
    {"End linux", "\x1b[4~", kQuitHint, false},
    {"Home ss3", "\x1bOH", kNewWindowHint, false},
};

TEST_P(DemoPty, ArrowsMoveTheHighlightAndTheHintFollows) {
    DemoSession demo = start();
    ASSERT_TRUE(demo.started());
    demo->type("\x1b[27;3;102~");
    ASSERT_TRUE(demo->waitUntil([&] { return demo.fileBoxOpen(); })) << demo.screen();
    for (const Step& step : kWalk) {
        SCOPED_TRACE(step.name);
        demo->type(step.bytes);
        EXPECT_TRUE(demo->waitUntil([&] {
            return demo.status() == step.status && demo.helpBoxOpen() == step.helpBox &&
                   demo.fileBoxOpen() == !step.helpBox;
        })) << demo.screen();
    }
    demo->type("\r");  // chooses Nouvelle fenêtre
    EXPECT_TRUE(demo.waitWindows(2)) << demo.screen();
    EXPECT_TRUE(demo.waitStatus(kDesktopStatus)) << demo.status();
}

TEST_P(DemoPty, FunctionKeysInLinuxConsoleAndXtermForms) {
    DemoSession demo = start();
    ASSERT_TRUE(demo.started());
    demo->type("\x1b[[B");  // F2 linux: a new window
    EXPECT_TRUE(demo.waitWindows(2)) << demo.screen();
    demo->type("\x1bOQ");  // F2 xterm
    EXPECT_TRUE(demo.waitWindows(3)) << demo.screen();
    demo->type("\x1b[12~");  // F2 vt220
    EXPECT_TRUE(demo.waitWindows(4)) << demo.screen();
    demo->type("\x1b[[D");  // F4 linux closes the front one
    EXPECT_TRUE(demo.waitWindows(3)) << demo.screen();
    demo->type("\x1bOS");  // F4 xterm
    EXPECT_TRUE(demo.waitWindows(2)) << demo.screen();
    demo->type("\x1b[[A");   // F1 linux: nothing is bound to it
    demo->type("\x1b[21~");  // F10 shows the bar still answers
    EXPECT_TRUE(demo->waitUntil([&] { return demo.barHighlighted(); })) << demo.screen();
    EXPECT_EQ(demo.windows(), 2);
}

// The demo has no input line: Backspace is checked on keyecho instead.

TEST_P(DemoPty, AltXQuitsAndTheTerminalIsRestored) {
    for (const char* altX : {"\x1bx", "\x1b[27;3;120~"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(altX)));
        DemoSession demo = start();
        ASSERT_TRUE(demo.started());
        const test::TerminalModes running = demo->modes();
        EXPECT_TRUE(running.alternateScreen);
        EXPECT_TRUE(running.mouseTracking);
        EXPECT_FALSE(demo->currentTermios().c_lflag & ISIG);
        demo->type("\x1b[27;3;102~");  // quits from inside an open menu too
        EXPECT_TRUE(demo->waitUntil([&] { return demo.fileBoxOpen(); })) << demo.screen();
        demo->type(altX);
        const std::optional<int> status = demo->waitExit();
        ASSERT_TRUE(status) << demo.screen();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(test::DescribeLeftoverModes(*demo), "");
    }
}

TEST_P(DemoPty, SigtermWithTheMenuOpenRestoresTheTerminal) {
    DemoSession demo = start();
    ASSERT_TRUE(demo.started());
    demo->type("\x1b[27;3;102~");
    ASSERT_TRUE(demo->waitUntil([&] { return demo.fileBoxOpen(); })) << demo.screen();
    demo->sendSignal(SIGTERM);
    const std::optional<int> status = demo->waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_EQ(test::DescribeLeftoverModes(*demo), "");
}

INSTANTIATE_TEST_SUITE_P(demo, DemoPty, ::testing::Values(std::pair{80, 25}, std::pair{80, 24}),
                         testing::ScreenSizeName());

}  // namespace
}  // namespace vx
