/*
 * Switches the controlling terminal between the user's modes and the driver's, draws frames on it
 * and turns its bytes into input events. enter() and leave() do the switch; arm() gives the signal
 * handlers the sequences that fit the current screen, so it follows each change of onUserScreen_.
 * present() draws against shown_, which is emptied whenever the terminal may show something else,
 * and keeps the frame in last_ for repaint(). readInput() is the loop that joins signals, decoder
 * deadlines, terminal bytes and watched descriptors.
 */
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/render_screen.h"
#include "platform/terminal_clipboard.h"
#include "platform/terminal_signals.h"

namespace vx {
namespace {

// Uses the steady clock, so setting the system time neither stretches nor cuts a timeout or an Esc
// delay.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalModeSequences ModeSequencesFor(const TerminalSettings& settings) {
    TerminalModeSequences modes;
    modes.enterScreen = settings.alternateScreen ? "\x1b[?1049h" : "\x1b[0m\x1b[H\x1b[2J";
    modes.leaveScreen = settings.alternateScreen ? "\x1b[?1049l" : "\x1b[0m\x1b[H\x1b[2J";
    // Mouse: press/release, motion with a button held, SGR reports.
    std::string on = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
    std::string off = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
    if (!settings.linuxConsole) {
        // The Linux console would read CSI > 4 m as underline.
        on += "\x1b[>4;1m";
        off = "\x1b[>4m" + off + "\x1b[0 q";
    } else {
        off += "\x1b[?0c";
    }
    // What a child may have changed that the shell draws with, and that a
    // terminal starts with: the whole screen scrolls, no origin or insert
    // mode, autowrap on, normal cursor keys and keypad, ASCII in G0 and G0
    // selected. Set when the shell takes the terminal back and when it
    // leaves.
    const std::string childResets = "\x1b[r\x1b[?6l\x1b[4l\x1b[?7h\x1b[?1l\x1b>\x1b(B\x0f";
    modes.enterModes = childResets + on + "\x1b[?25l";
    modes.leaveModes = off + childResets + "\x1b[0m\x1b[?25h";
    return modes;
}

termios RawTermios(const termios& user) {
    termios raw = user;
    // Without ICRNL, Enter arrives as CR and stays distinct from Ctrl+J, which sends LF.
    raw.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    // read() returns as soon as one byte is there and would block on none, so readAvailable() is
    // called only after poll reports input.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string* error) {
    return Open(CurrentTerminalSettings(), error);
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(const TerminalSettings& settings,
                                                       std::string* error) {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = std::string("cannot open the terminal /dev/tty: ") + strerror(errno);
        return nullptr;
    }
    termios user{};
    if (tcgetattr(fd, &user) != 0) {
        if (error) *error = std::string("/dev/tty is not a terminal: ") + strerror(errno);
        close(fd);
        return nullptr;
    }
    // Installed before enter(), so the handlers are in place by the time the terminal's modes
    // change.
    InstallTerminalSignals();
    std::unique_ptr<TerminalConsole> console(new TerminalConsole(fd, user, settings));
    console->enter();
    return console;
}

TerminalConsole::TerminalConsole(int fd, const termios& user, const TerminalSettings& settings)
    : fd_(fd),
      user_(user),
      raw_(RawTermios(user)),
      settings_(settings),
      modes_(ModeSequencesFor(settings)),
      decoder_({.escDelayMs = settings.escDelayMs, .utf8 = settings.utf8}) {
    render_.kind = settings.kind;
    render_.utf8 = settings.utf8;
    render_.cursorShape = !settings.linuxConsole;
    render_.linuxCursor = settings.linuxConsole;
    // If the size cannot be read, the defaults of 80 by 25 stay.
    querySize();
}

TerminalConsole::~TerminalConsole() {
    // Must come before close(): it still writes to fd_, and it disarms the restore that would use
    // the descriptor later.
    leave();
    close(fd_);
}

// The handlers work on copies, so these go stale when the screen changes. On the user's screen the
// armed sequences leave out the screen switch, which has already been made.
void TerminalConsole::arm() {
    ArmTerminalRestore(fd_, user_, modes_.leave(!onUserScreen_), raw_,
                       modes_.enter(!onUserScreen_));
}

void TerminalConsole::enter() {
    if (active_) return;
    tcsetattr(fd_, TCSADRAIN, &raw_);
    // After suspendKeepingScreen() the terminal is still on the driver's screen, so only the modes
    // are sent and the screen is not entered twice.
    writeAll(modes_.enter(!onUserScreen_ && !screenKept_));
    screenKept_ = false;
    active_ = true;
    arm();
    shown_.reset();
}

void TerminalConsole::leave() {
    if (!active_) return;
    // Disarmed first, so that a signal during the switch does not send the leave sequences a
    // second time.
    DisarmTerminalRestore();
    writeAll(modes_.leave(!onUserScreen_));
    tcsetattr(fd_, TCSADRAIN, &user_);
    active_ = false;
    shown_.reset();
}

void TerminalConsole::suspend() {
    leave();
}

// Writes leaveModes without leaveScreen. The restore armed at the end takes user_ for both termios
// arguments: a stop and continue meanwhile brings back the screen, but not raw mode under a
// running child.
void TerminalConsole::suspendKeepingScreen() {
    if (!active_) return;
    DisarmTerminalRestore();
    writeAll(modes_.leaveModes);
    tcsetattr(fd_, TCSADRAIN, &user_);
    active_ = false;
    screenKept_ = !onUserScreen_;
    shown_.reset();
    // Killed meanwhile, the terminal still leaves the alternate screen.
    if (screenKept_) ArmTerminalRestore(fd_, user_, modes_.leaveScreen, user_, modes_.enterScreen);
}

void TerminalConsole::resume() {
    // repaint() draws only while active_, so enter() has to come first.
    enter();
    // The application learns of a size change by the next input.
    if (querySize()) resizePending_ = true;
    repaint();
}

// Only the screen changes; raw mode and the driver's modes stay on. Until saveUserScreen(),
// present() just stores its frame.
void TerminalConsole::restoreUserScreen() {
    if (onUserScreen_ || !active_) return;
    writeAll(modes_.leaveScreen);
    onUserScreen_ = true;
    arm();
}

void TerminalConsole::saveUserScreen() {
    if (!onUserScreen_ || !active_) return;
    writeAll(modes_.enterScreen);
    onUserScreen_ = false;
    arm();
    shown_.reset();
    repaint();
}

bool TerminalConsole::querySize() {
    winsize size{};
    // A terminal that reports zero columns or rows counts as unknown, and the last size is kept.
    if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    if (size.ws_col == width_ && size.ws_row == height_) return false;
    width_ = size.ws_col;
    height_ = size.ws_row;
    shown_.reset();  // the terminal may have reflowed its contents
    return true;
}

void TerminalConsole::repaint() {
    if (!last_ || !active_ || onUserScreen_) return;
    shown_.reset();
    present(*last_);
}

void TerminalConsole::handleSignals(std::vector<InputEvent>& out) {
    const SignalNews news = TakeSignalNews();
    // The shutdown hook runs first; the armed restore then undoes the modes.
    if (news.termination != 0) FinishTermination(news.termination);
    if (news.continued) {
        shown_.reset();
        repaint();
    }
    // The window may have been resized while the process was stopped, so continuing asks for the
    // size too. An event follows only if it really differs.
    const bool resized = (news.resized || news.continued) && querySize();
    if (resized || resizePending_) {
        resizePending_ = false;
        InputEvent event;
        event.type = InputEvent::Type::Resize;
        event.width = width_;
        event.height = height_;
        out.push_back(event);
    }
}

void TerminalConsole::readAvailable(std::vector<InputEvent>& out) {
    char buffer[4096];
    // End of file or a real error marks the input as ended; EINTR and EAGAIN leave it to the next
    // poll.
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0)
        decoder_.feed(std::string_view(buffer, size_t(n)), NowMs(), out);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        inputEnded_ = true;
}

// Returns once something was added to `out` or the timeout has passed; a negative timeout waits
// without limit.
bool TerminalConsole::readInput(int timeoutMs, std::vector<InputEvent>& out) {
    const size_t before = out.size();
    const int64_t start = NowMs();
    bool polled = false;
    for (;;) {
        handleSignals(out);
        decoder_.expire(NowMs(), out);
        if (decoder_.takeUnmappedCount() > 0) beep();
        if (out.size() > before) return true;
        // A closed terminal window: with a login shell in between, its
        // SIGHUP may never come, so end of input or a hang-up stands for it.
        if (inputEnded_) FinishTermination(SIGHUP);
        const int64_t now = NowMs();
        // `polled` grants at least one poll, so a timeout of 0 still picks up bytes that are
        // already waiting.
        if (polled && timeoutMs >= 0 && now >= start + timeoutMs) return true;
        int64_t wait = timeoutMs < 0 ? -1 : std::max<int64_t>(0, start + timeoutMs - now);
        // A pending decoder deadline shortens the wait: with a timeout of 1000 ms and a deadline
        // 40 ms away, poll gets 40, and expire() runs at the top of the next round.
        if (const std::optional<int64_t> deadline = decoder_.nextDeadline()) {
            const int64_t untilDeadline = std::max<int64_t>(0, *deadline - now);
            wait = wait < 0 ? untilDeadline : std::min(wait, untilDeadline);
        }
        // The order is fixed: terminal, wake pipe, then watched descriptors from index 2. poll
        // skips a negative descriptor, so a missing wake pipe does no harm.
        std::vector<pollfd> fds = {{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
        for (const int watched : watched_) fds.push_back({watched, POLLIN, 0});
        const int ready =
            poll(fds.data(), nfds_t(fds.size()), int(std::min<int64_t>(wait, 1 << 30)));
        polled = true;
        // A timeout or an interrupting signal goes back to the top, where signals and deadlines
        // are handled.
        if (ready <= 0) continue;
        // Input is tested before a hang-up, so bytes sent just before the terminal closed are
        // still read.
        if (fds[0].revents & POLLIN)
            readAvailable(out);
        else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            inputEnded_ = true;
        for (size_t i = 2; i < fds.size(); ++i) {
            // An error or hang-up counts as Readable too, so the owner of the descriptor hears of
            // it.
            if (fds[i].revents == 0) continue;
            InputEvent news;
            news.type = InputEvent::Type::Readable;
            news.descriptor = fds[i].fd;
            out.push_back(std::move(news));
        }
    }
}

void TerminalConsole::present(const ScreenBuffer& screen) {
    // Stored even when nothing can be drawn, so that resume() and saveUserScreen() show the newest
    // frame.
    last_ = screen;
    if (!active_ || onUserScreen_) return;
    writeAll(RenderFrame(shown_ ? &*shown_ : nullptr, screen, render_));
    shown_ = screen;
}

void TerminalConsole::beep() {
    writeAll("\a");
}

void TerminalConsole::copyToClipboard(std::string_view cp437) {
    if (!settings_.clipboard || !active_) return;
    if (const std::optional<std::string> sequence = ClipboardSequence(cp437)) writeAll(*sequence);
}

void TerminalConsole::writeAll(const std::string& bytes) {
    const char* data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        // write() may take only part of a frame; the loop goes on with the rest.
        const ssize_t n = write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone; nothing left to show
        data += n;
        size -= size_t(n);
    }
}

}  // namespace vx
