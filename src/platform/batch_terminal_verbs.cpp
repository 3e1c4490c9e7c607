/*
 * Clears the screen with escape sequences and waits for a single key read from the controlling
 * terminal. PauseForKey opens the terminal first and then changes its mode, so the destructors
 * restore the mode before the descriptor closes. The signal handler works from file-level copies
 * of the saved mode, which allows one KeyMode at a time.
 */
#include "platform/batch_terminal_verbs.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/descriptor_write.h"

namespace vx {
namespace {

void WriteText(const char* text) {
    WriteAllToDescriptor(STDOUT_FILENO, text, std::strlen(text));
}

// The mode to put back from a signal handler.
int gTerminal = -1;
struct termios gSavedMode {};

void RestoreAndResignal(int signal) {
    if (gTerminal >= 0) tcsetattr(gTerminal, TCSANOW, &gSavedMode);
    ::signal(signal, SIG_DFL);
    // Raised again under the default action, so that the parent sees a process ended by the signal
    // and not an ordinary exit.
    raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Non-canonical input without echo for as long as it lives.
class KeyMode {
  public:
    explicit KeyMode(int terminal) : terminal_(terminal) {
        if (tcgetattr(terminal, &saved_) != 0) return;
        // The globals are filled before the handlers are installed, so a signal never finds them
        // unset.
        gSavedMode = saved_;
        gTerminal = terminal;
        struct sigaction action {};
        action.sa_handler = RestoreAndResignal;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            sigaction(kEndingSignals[i], &action, &previous_[i]);
        }
        struct termios mode = saved_;
        // ISIG stays as it was, which lets Ctrl+C still produce SIGINT.
        mode.c_lflag &= ~tcflag_t(ICANON | ECHO);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        active_ = tcsetattr(terminal, TCSANOW, &mode) == 0;
    }
    ~KeyMode() {
        // Still -1 when tcgetattr failed, in which case no handler or mode was changed.
        if (gTerminal < 0) return;
        tcsetattr(terminal_, TCSANOW, &saved_);
        gTerminal = -1;
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            sigaction(kEndingSignals[i], &previous_[i], nullptr);
        }
    }
    KeyMode(const KeyMode&) = delete;
    KeyMode& operator=(const KeyMode&) = delete;

    bool active() const { return active_; }

    // After an Esc, the rest of the key's sequence, so that it does not reach
    // the next program.
    void DrainSequence() const {
        struct termios mode {};
        if (tcgetattr(terminal_, &mode) != 0) return;
        mode.c_cc[VMIN] = 0;
        // A read now returns 0 after a tenth of a second of silence, which ends the loop. An arrow
        // key sends Esc, "[" and "A"; the last two are swallowed here.
        mode.c_cc[VTIME] = 1;
        if (tcsetattr(terminal_, TCSANOW, &mode) != 0) return;
        char rest[32];
        while (read(terminal_, rest, sizeof rest) > 0) {
        }
    }

  private:
    int terminal_;
    struct termios saved_ {};
    struct sigaction previous_[std::size(kEndingSignals)]{};
    bool active_ = false;
};

class Terminal {
  public:
    // /dev/tty reaches the keyboard even when standard input is redirected.
    Terminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~Terminal() {
        if (fd_ >= 0) close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

int ClearScreen() {
    if (isatty(STDOUT_FILENO)) WriteText("\x1b[H\x1b[2J");
    return 0;
}

int PauseForKey() {
    WriteText(kPausePrompt);
    const Terminal terminal;
    if (terminal.fd() >= 0) {
        const KeyMode mode(terminal.fd());
        if (mode.active()) {
            char key = 0;
            ssize_t got = 0;
            do {
                got = read(terminal.fd(), &key, 1);
            } while (got < 0 && errno == EINTR);
            if (got == 1 && key == '\x1b') mode.DrainSequence();
        }
    }
    WriteText("\n");
    return 0;
}

}  // namespace vx
