// A program on a pseudo-terminal, its output read into a libvterm screen:
// tests type bytes as a user types them and look at the screen, the
// terminal's modes and the pty's termios.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::test {

struct PtyOptions {
    int columns = 80;
    int rows = 25;
    // NAME=VALUE entries over a small base (PATH, TERM=xterm-256color,
    // LANG=C.UTF-8, and HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR (mode 0700)
    // and TMPDIR in the session's own scratch directory); "NAME=" with no
    // value removes a variable.
    std::vector<std::string> environment;
    // The program's current directory (empty: the test's own).
    std::string workingDirectory;
    // Runs the program under /bin/sh, which is then the session leader, as a
    // login shell is in a terminal window: the pty's hang-up sends SIGHUP to
    // the shell only. pid(), sendSignal() and waitExit() are the program's.
    bool shellAsSessionLeader = false;
    // The program's argv[0] when not empty (a login shell's "-velkorix");
    // the file run is still argv[0] of Start. Not with shellAsSessionLeader.
    std::string argv0;
};

struct CellAttributes {
    bool bold = false, underline = false, reverse = false;
    int foreground = -1;  // palette index, -1 for the default colour
    int background = -1;
};

// The terminal's modes as the program left them.
struct TerminalModes {
    bool alternateScreen = false;
    bool cursorVisible = true;
    bool mouseTracking = false;
    bool bracketedPaste = false;
    bool modifyOtherKeys = false;
    // What a program run inside may change and a terminal starts with.
    bool autowrap = true;
    bool lineDrawingCharset = false;  // G0 is the DEC line-drawing set
    bool scrollingRegion = false;     // margins narrower than the screen
};

class PtySession {
  public:
    // Starts argv[0] (a path) on a new pty; nullptr and a message on failure.
    static std::unique_ptr<PtySession> Start(const std::vector<std::string>& argv,
                                             const PtyOptions& options, std::string* error);
    ~PtySession();  // kills the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(std::string_view bytes);
    // Reads what the program wrote within `timeoutMs`; false when the pty closed.
    bool pump(int timeoutMs);
    // Pumps until `text` shows anywhere on the screen.
    bool waitForText(std::string_view text, int timeoutMs = 3000);
    // Pumps until `condition` holds.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000);
    // Pumps until `text` no longer shows.
    bool waitForTextGone(std::string_view text, int timeoutMs = 3000);

    std::string row(int y) const;    // UTF-8, trailing blanks kept
    std::string screenText() const;  // all rows, '\n' after each
    CellAttributes attributesAt(int x, int y) const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void resize(int columns, int rows);
    void sendSignal(int signal);
    // Closes the terminal's master side, as closing its window does: the
    // session leader gets SIGHUP, the program end of input or a hang-up.
    // Nothing more is read or typed.
    void hangUp();
    // Waits for the program to end, reading its last output; the raw wait
    // status, or nullopt on timeout.
    std::optional<int> waitExit(int timeoutMs = 3000);

    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }
    TerminalModes modes() const;
    // Holds home/, state/, run/ and tmp/ of the session's environment;
    // removed with the session.
    const std::string& scratchDirectory() const;
    // termios of the pty now, and as it was before the program started.
    termios currentTermios() const;
    const termios& initialTermios() const { return initial_; }

    struct Vt;       // the libvterm side
    struct Scratch;  // the session's directories

  private:
    PtySession() = default;
    int master_ = -1;
    pid_t pid_ = -1;
    pid_t leader_ = -1;                // the shell in between, if any
    std::optional<int> leaderStatus_;  // its wait status, once reaped
    std::optional<int> status_;
    int columns_ = 0, rows_ = 0;
    termios initial_{};
    std::string output_;
    std::unique_ptr<Vt> vt_;
    // Destroyed after the program is killed.
    std::unique_ptr<Scratch> scratch_;
};

// Same modes as a freshly started terminal and the same termios as before
// the program ran; a description of the first difference otherwise.
std::string DescribeLeftoverModes(const PtySession& session);

}  // namespace vx::test
