// The real terminal driver on a pseudo-terminal: keys typed as terminals
// send them, the screen as libvterm shows it, and the terminal's modes
// after every way the program can end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "harness/case_names.h"

#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

using test::PtyOptions;
using test::PtySession;

const std::string kKeyEcho = std::string(VX_BINARY_DIR) + "/keyecho";

// Drops blanks at the end only: "a b  " becomes "a b", and a text of blanks becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Runs keyecho and counts its events in step with it. keyecho numbers every event and shows the
// latest on row 1 as "n=3 key=...", so each event must be taken by nextEvent or skipEvent. One
// left out would make the next wait look for a number that has already gone by.
class KeyEchoSession {
  public:
    explicit KeyEchoSession(PtyOptions options = {}) {
        // Shortens the wait after a lone Esc from the default 250 ms. It goes in front, so the
        // caller's own entries follow it.
        options.environment.insert(options.environment.begin(), "VELKORIX_ESCDELAY=100");
        std::string error;
        session_ = PtySession::Start({kKeyEcho}, options, &error);
        if (!session_) ADD_FAILURE() << error;
        char title[32];
        std::snprintf(title, sizeof title, "keyecho %dx%d", options.columns, options.rows);
        // keyecho draws its title after it has opened the console and set the shutdown hook.
        // Waiting for it here lets a test type or send a signal at once.
        EXPECT_TRUE(session_->waitForText(title)) << session_->screenText();
    }
    PtySession& operator*() { return *session_; }
    PtySession* operator->() { return session_.get(); }

    // Types `bytes` and returns the next event line the program shows.
    std::string typeAndRead(std::string_view bytes) {
        session_->type(bytes);
        return nextEvent();
    }
    // An event the program acts on before it shows it.
    void skipEvent() { ++events_; }
    std::string nextEvent() {
        // The blank at the end keeps "n=1 " from matching "n=10 ".
        const std::string marker = "n=" + std::to_string(++events_) + " ";
        if (!session_->waitUntil([&] { return session_->row(1).starts_with(marker); }))
            return "timeout; screen:\n" + session_->screenText();
        return Trimmed(session_->row(1).substr(marker.size()));
    }

  private:
    std::unique_ptr<PtySession> session_;
    // Number of the last event taken. keyecho's first event is n=1, hence the increment before
    // use.
    int events_ = 0;
};

// One row of the table: a label for failures, the bytes typed, and the event line expected without
// its "n=" number.
struct TypedKey {
    const char* name;
    // Read up to the first NUL, so a sequence that contains a NUL byte cannot be put here.
    const char* bytes;
    const char* shown;
};

// A key is shown as scan code and character, so 1C0D is scan code 1C with CR. In the shift state
// 02 is Shift, 04 Ctrl and 08 Alt. Mouse reports count cells from 1 and events from 0: "11;6"
// becomes x=10 y=5. The Esc 0 and Esc 5 literals are split because a hex escape takes in every hex
// digit that follows, so "\x1b0" would be a single escape.
const TypedKey kTypedKeys[] = {
    {"F1 xterm", "\x1bOP", "key=3B00 shift=00"},
    {"F1 linux", "\x1b[[A", "key=3B00 shift=00"},
    {"F10", "\x1b[21~", "key=4400 shift=00"},
    {"Esc 0 fallback is F10",
     "\x1b"
     "0",
     "key=4400 shift=00"},
    {"Esc 5 fallback is F5",
     "\x1b"
     "5",
     "key=3F00 shift=00"},
    {"Alt+X by Esc prefix", "\x1bx", "key=2D00 shift=08"},
    {"Alt+F4 xterm", "\x1b[1;3S", "key=6B00 shift=08"},
    {"Up", "\x1b[A", "key=4800 shift=00"},
    {"Up application mode", "\x1bOA", "key=4800 shift=00"},
    {"Ctrl+Right", "\x1b[1;5C", "key=7400 shift=04"},
    {"Home linux", "\x1b[1~", "key=4700 shift=00"},
    {"Ctrl+PgDn", "\x1b[6;5~", "key=7600 shift=04"},
    {"Shift+Del", "\x1b[3;2~", "key=0700 shift=02"},
    {"Return stays CR", "\r", "key=1C0D shift=00"},
    {"LF is Ctrl+Return", "\n", "key=1C0A shift=04"},
    {"Ctrl+Return modifyOtherKeys", "\x1b[27;5;13~", "key=1C0A shift=04"},
    {"Backspace 7F", "\x7f", "key=0E08 shift=00"},
    {"Ctrl+C is a key", "\x03", "key=2E03 shift=04"},
    {"Ctrl+S is a key", "\x13", "key=1F13 shift=04"},
    {"Ctrl+Q is a key", "\x11", "key=1011 shift=04"},
    {"Ctrl+Z is a key", "\x1a", "key=2C1A shift=04"},
    {"Ctrl+V is a key", "\x16", "key=2F16 shift=04"},
    {"Ctrl+O is a key", "\x0f", "key=180F shift=04"},
    {"upper-case letter has Shift", "Q", "key=1051 shift=02"},
    {"typed e acute", "\xC3\xA9", "key=0082 shift=00"},
    {"mouse press", "\x1b[<0;11;6M", "mouse down x=10 y=5 b=01 s=00"},
    {"mouse release", "\x1b[<0;11;6m", "mouse up x=10 y=5 b=00 s=00"},
    {"wheel", "\x1b[<65;3;4M", "mouse wheeldown x=2 y=3 b=00 s=00"},
    {"paste", "\x1b[200~ab\xC3\xA9\x1b[201~", "paste=[ab\x82]"},
};

// The parameter is the screen size as columns, then rows.
class TerminalPty : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    PtyOptions Size() const {
        PtyOptions options;
        options.columns = GetParam().first;
        options.rows = GetParam().second;
        return options;
    }
};

// One session takes the whole table in order, so a sequence that left bytes undecoded or gave an
// extra event would also upset the rows after it.
TEST_P(TerminalPty, TypedSequencesDecodeTheSameAtEverySize) {
    KeyEchoSession session(Size());
    for (const TypedKey& key : kTypedKeys) {
        const std::string shown = session.typeAndRead(key.bytes);
        // The program shows CP437 as UTF-8: compare the paste through that.
        std::string expected = key.shown;
        // The row is found by its label, so renaming "paste" in the table needs the same change
        // here.
        if (std::string_view(key.name) == "paste") expected = "paste=[ab\u00e9]";
        EXPECT_EQ(shown, expected) << key.name;
    }
}

TEST_P(TerminalPty, LoneEscArrivesAfterTheDelay) {
    KeyEchoSession session(Size());
    // Esc also begins longer sequences, so it counts as a key of its own only once the delay has
    // passed with nothing after it. typeAndRead waits for that event before the x is typed; sent
    // together the two would be Alt+X.
    EXPECT_EQ(session.typeAndRead("\x1b"), "key=011B shift=00");
    EXPECT_EQ(session.typeAndRead("x"), "key=2D78 shift=00");
}

TEST_P(TerminalPty, ModesAreSetWhileRunningAndRestoredAtExit) {
    KeyEchoSession session(Size());
    const test::TerminalModes running = session->modes();
    EXPECT_TRUE(running.alternateScreen);
    EXPECT_TRUE(running.mouseTracking);
    EXPECT_TRUE(running.bracketedPaste);
    EXPECT_TRUE(running.modifyOtherKeys);
    // With ISIG off the driver makes no signals from keys, which is what lets Ctrl+C and Ctrl+Z
    // arrive as typed bytes.
    EXPECT_FALSE(session->currentTermios().c_lflag & ISIG);
    session->type("\x1d");  // Ctrl+] ends keyecho
    const std::optional<int> status = session->waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // An empty description means that no mode was left set. The other tests that end or suspend
    // the program rely on the same check.
    EXPECT_EQ(test::DescribeLeftoverModes(*session), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalPty,
                         ::testing::Values(std::pair{80, 25}, std::pair{80, 24}),
                         testing::ScreenSizeName());

// What a program leaves in its home, state, runtime or temporary directory
// stays in the session's own, removed with it; the runtime one is private.
TEST(PtySessionEnvironment, EachSessionHasItsOwnDirectories) {
    // Kept outside the block, because the path is still needed after the session and its
    // directories are gone.
    std::string scratch;
    {
        std::string error;
        // stat prints the mode and path of each directory. The sleep keeps the shell running while
        // the screen is read.
        auto session = PtySession::Start(
            {"/bin/sh", "-c",
             "for d in \"$HOME\" \"$XDG_STATE_HOME\" \"$XDG_RUNTIME_DIR\" \"$TMPDIR\"; do "
             "stat -c '%a %n' \"$d\"; done; sleep 5"},
            {}, &error);
        ASSERT_TRUE(session) << error;
        scratch = session->scratchDirectory();
        // The temporary directory comes last in the loop, so once it is shown the other three
        // lines are there too.
        ASSERT_TRUE(session->waitForText(scratch + "/tmp")) << session->screenText();
        const std::string shown = session->screenText();
        for (const char* dir : {"/home", "/state", "/tmp"})
            EXPECT_NE(shown.find(scratch + dir), std::string::npos) << dir << "\n" << shown;
        EXPECT_NE(shown.find("700 " + scratch + "/run"), std::string::npos) << shown;
    }
    EXPECT_NE(access(scratch.c_str(), F_OK), 0);
}

TEST(TerminalPtySignals, TerminationRunsTheHookAndRestoresTheTerminal) {
    const vx::testing::TempDir scratch;
    // Each signal ends the program, so each needs a session and a marker file of its own.
    for (const int signal : {SIGTERM, SIGHUP}) {
        const std::string marker = scratch / ("keyecho_shutdown_" + std::to_string(signal));
        PtyOptions options;
        // keyecho sets a shutdown hook only when this variable names a file; the hook writes the
        // signal's number into it.
        options.environment = {"KEYECHO_SHUTDOWN_FILE=" + marker};
        KeyEchoSession session(options);
        session->sendSignal(signal);
        const std::optional<int> status = session->waitExit();
        ASSERT_TRUE(status) << signal;
        // The parent must see a death by the signal, not an ordinary exit code. The default action
        // would give the same status, so the marker file below is what shows that the hook ran.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << signal;
        EXPECT_EQ(test::DescribeLeftoverModes(*session), "") << signal;
        std::ifstream file(marker);
        std::string line;
        std::getline(file, line);
        EXPECT_EQ(line, "shutdown by signal " + std::to_string(signal));
    }
}

TEST(TerminalPtySignals, FatalSignalRestoresTheTerminal) {
    KeyEchoSession session;
    session->sendSignal(SIGSEGV);
    const std::optional<int> status = session->waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV);
    EXPECT_EQ(test::DescribeLeftoverModes(*session), "");
}

// The handler has a stack of its own: with the process's stack used up it
// still restores the terminal.
TEST(TerminalPtySignals, StackOverflowRestoresTheTerminal) {
    KeyEchoSession session;
    // keyecho answers F12 with a recursion that holds a 1024-byte buffer in every call, until the
    // stack is used up and SIGSEGV follows.
    session->type("\x1b[24~");  // F12
    const std::optional<int> status = session->waitExit(10000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << *status;
    EXPECT_EQ(test::DescribeLeftoverModes(*session), "");
}

// A closed terminal window, with a shell as the session leader: the shell
// gets the SIGHUP, the program only end of input or a hang-up, and ends as
// SIGHUP does: the shutdown hook runs.
TEST(TerminalPtySignals, AClosedTerminalRunsTheShutdownHookAsSigHupDoes) {
    const vx::testing::TempDir scratch;
    const std::string marker = scratch / "keyecho_shutdown_hangup";
    PtyOptions options;
    options.shellAsSessionLeader = true;
    options.environment = {"KEYECHO_SHUTDOWN_FILE=" + marker};
    KeyEchoSession session(options);
    session->hangUp();
    const std::optional<int> status = session->waitExit(10000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
    std::ifstream file(marker);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "shutdown by signal " + std::to_string(SIGHUP));
}

TEST(TerminalPtySignals, StopFromOutsideRestoresAndContinueReenters) {
    KeyEchoSession session;
    session->sendSignal(SIGTSTP);
    // The modes are written before the termios is put back: wait for both.
    EXPECT_TRUE(session->waitUntil([&] {
        return !session->modes().alternateScreen && (session->currentTermios().c_lflag & ISIG);
    }));
    session->sendSignal(SIGCONT);
    EXPECT_TRUE(session->waitUntil([&] { return session->modes().alternateScreen; }));
    EXPECT_TRUE(session->waitForText("keyecho 80x25")) << session->screenText();
    // typeAndRead expects n=1 here, so this also checks that neither the stop nor the continue was
    // reported as an input event.
    EXPECT_EQ(session.typeAndRead("\x1bOR"), "key=3D00 shift=00");
}

TEST(TerminalPty, ResizeIsReported) {
    KeyEchoSession session;
    session->resize(100, 30);
    // The resize is the session's first event and has to carry the new size; the title then shows
    // that the program redrew with it.
    EXPECT_EQ(session.nextEvent(), "resize 100x30");
    EXPECT_TRUE(session->waitForText("keyecho 100x30"));
}

TEST(TerminalPty, GlyphsColoursAndFallbacks) {
    {
        KeyEchoSession session;
        EXPECT_TRUE(session->waitForText("glyphs \u2500\u2502\u263A\u00E9"));
        EXPECT_TRUE(session->waitForText("status"));
        // keyecho draws the title with attribute 1F and the status line with 4E. PC attributes
        // number blue 1 and red 4, terminals the other way round, so 1F is read back as 15 on 4.
        // In 4E the yellow E, 14, becomes 11 and the red background 4 becomes 1.
        const test::CellAttributes title = session->attributesAt(0, 0);
        EXPECT_EQ(title.foreground, 15);
        EXPECT_EQ(title.background, 4);
        // Rows count from 0, so 24 is the last of 25.
        const test::CellAttributes status = session->attributesAt(0, 24);
        EXPECT_EQ(status.foreground, 11);
        EXPECT_EQ(status.background, 1);
    }
    {
        PtyOptions options;
        // The C locale's character set is not UTF-8, so the glyphs fall back to ASCII look-alikes.
        // The mono screen uses bold in place of colours, and both colours read back as -1.
        options.environment = {"LANG=C", "VELKORIX_SCREEN=mono"};
        KeyEchoSession session(options);
        EXPECT_TRUE(session->waitForText("glyphs -|@e")) << session->screenText();
        EXPECT_TRUE(session->waitForText("status"));
        const test::CellAttributes title = session->attributesAt(0, 0);
        EXPECT_TRUE(title.bold);
        EXPECT_EQ(title.foreground, -1);
        EXPECT_EQ(title.background, -1);
    }
}

TEST(TerminalPty, ChildGetsTheTerminalInCookedModeAndCtrlCReachesOnlyTheChild) {
    KeyEchoSession session;
    session->type("\x1bOQ");  // F2 runs the child
    // keyecho counts the F2 key as n=1 but runs the child before it draws again, so that line
    // never reaches the screen. The next one shown is the child's result, n=2.
    session.skipEvent();
    // The child reports that its process group owns the terminal and that signal keys work.
    // Waiting for this line also makes sure that the child is running before anything is typed to
    // it.
    EXPECT_TRUE(session->waitForText("child 1 foreground=1 isig=1")) << session->screenText();
    EXPECT_EQ(test::DescribeLeftoverModes(*session), "");
    // In cooked mode the driver turns the CR into LF, which completes the line that the child's
    // read is waiting for.
    session->type("hello\r");
    // The normal screen shows it only until the program takes the terminal back.
    EXPECT_TRUE(session->waitUntil(
        [&] { return session->output().find("child got hello") != std::string::npos; }));
    EXPECT_EQ(session.nextEvent(), "child exit=0");
    EXPECT_TRUE(session->modes().alternateScreen);

    // A second run shows that the terminal can be handed over again after it was taken back. The
    // key is n=3 and the child's result n=4.
    session->type("\x1bOQ");
    session.skipEvent();
    EXPECT_TRUE(session->waitForText("child 2 foreground=1 isig=1"));
    // The driver turns this byte into SIGINT, signal 2, for the foreground group. That group is
    // the child's, so keyecho lives on and still decodes the "a" below.
    session->type("\x03");
    EXPECT_EQ(session.nextEvent(), "child signal=2");
    EXPECT_EQ(session.typeAndRead("a"), "key=1E61 shift=00");
}

}  // namespace
}  // namespace vx
