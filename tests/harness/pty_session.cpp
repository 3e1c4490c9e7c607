/*
 * Runs a program on a pseudo-terminal of its own and keeps a libvterm screen of what it draws, so
 * a test can type to it, read the screen and see how it left the terminal. Start() opens the pty,
 * forks the program into a new session and attaches the emulator to the master side. Output
 * arrives only through pump(), which appends the bytes to output_ and feeds them to the emulator;
 * the waiting methods call it in a loop, and the screen readers show the state as of the last
 * pump. modes() joins what the emulator reported with a search of output_, and
 * DescribeLeftoverModes() compares the end state with the terminal settings saved before the
 * program started.
 */
#include "harness/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "harness/temp_dir.h"
#include "platform/cp437.h"

namespace vx::test {

// The emulator and the properties it reports through OnTermProp. The screen belongs to the
// terminal, so freeing the terminal is enough.
struct PtySession::Vt {
    VTerm* term = nullptr;
    VTermScreen* screen = nullptr;
    bool altScreen = false;
    bool cursorVisible = true;
    int mouse = 0;
    ~Vt() {
        if (term) vterm_free(term);
    }
};

struct PtySession::Scratch {
    testing::TempDir dir;
};

const std::string& PtySession::scratchDirectory() const {
    return scratch_->dir.path();
}

namespace {

// Taken from the steady clock, so a change of the system time cannot stretch or cut short a
// deadline.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* vt = static_cast<PtySession::Vt*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) vt->altScreen = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) vt->cursorVisible = value->boolean;
    if (prop == VTERM_PROP_MOUSE) vt->mouse = value->number;
    return 1;
}

// Sends the emulator's own answers, such as replies to terminal queries, back to the program as if
// typed. `user` points at the session's master_ itself, not a copy, so after hangUp() the write
// sees -1, fails and ends the loop.
void OnOutput(const char* bytes, size_t size, void* user) {
    const int master = *static_cast<int*>(user);
    while (size > 0) {
        const ssize_t n = write(master, bytes, size);
        if (n <= 0) return;
        bytes += n;
        size -= size_t(n);
    }
}

// The session's own home, state, runtime and temporary directories, so
// that nothing a program leaves reaches the real ones or the next test.
std::vector<std::string> ScratchEnvironment(const testing::TempDir& scratch) {
    std::vector<std::string> entries;
    for (const auto& [name, dir] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_STATE_HOME", "state"},
          std::pair{"XDG_RUNTIME_DIR", "run"}, std::pair{"TMPDIR", "tmp"}}) {
        // The mode matters for XDG_RUNTIME_DIR, which has to be closed to other users.
        const std::string path = scratch.MakeDir(dir);
        ::chmod(path.c_str(), 0700);
        entries.push_back(std::string(name) + "=" + path);
    }
    return entries;
}

// Builds the child's whole environment; of our own variables only PATH is carried over. Later
// entries replace earlier ones, so `extra` can override the scratch directories, TERM and LANG.
std::vector<std::string> BuildEnvironment(const std::vector<std::string>& scratch,
                                          const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    // The name is compared with its '=', so setting "TERM=" leaves a variable such as "TERMINFO="
    // alone. An entry with nothing after the '=' only removes the variable: "LANG=" in `extra`
    // leaves the program without LANG.
    const auto set = [&env](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        if (entry.size() > name.size()) env.push_back(entry);
    };
    const char* path = std::getenv("PATH");
    set(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
    for (const std::string& entry : scratch) set(entry);
    set("TERM=xterm-256color");
    set("LANG=C.UTF-8");
    for (const std::string& entry : extra) set(entry);
    return env;
}

// The first child of `parent`, once it has one (within `timeoutMs`).
pid_t FirstChild(pid_t parent, int timeoutMs) {
    const std::string list =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    const int64_t deadline = NowMs() + timeoutMs;
    do {
        std::ifstream in(list);
        pid_t child = -1;
        if (in >> child && child > 0) return child;
        // A 5 ms sleep: poll with no descriptors just waits.
        poll(nullptr, 0, 5);
    } while (NowMs() < deadline);
    return -1;
}

}  // namespace

std::unique_ptr<PtySession> PtySession::Start(const std::vector<std::string>& argv,
                                              const PtyOptions& options, std::string* error) {
    // Returning null here destroys the session, whose destructor closes the master and ends a
    // shell already started. The text comes from errno, so call this before anything else can
    // change it.
    const auto fail = [error](const char* what) {
        if (error) *error = std::string(what) + ": " + strerror(errno);
        return nullptr;
    };
    if (argv.empty()) return fail("no program");
    std::unique_ptr<PtySession> session(new PtySession);
    session->columns_ = options.columns;
    session->rows_ = options.rows;
    // Close-on-exec keeps the master out of the program. If the program held a copy, closing ours
    // in hangUp() would not hang up the line.
    session->master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (session->master_ < 0) return fail("posix_openpt");
    if (grantpt(session->master_) != 0 || unlockpt(session->master_) != 0) return fail("unlockpt");
    char name[128];
    if (ptsname_r(session->master_, name, sizeof name) != 0) return fail("ptsname");
    // Set before the fork, so the program finds the right size at its first query.
    winsize size{};
    size.ws_col = uint16_t(options.columns);
    size.ws_row = uint16_t(options.rows);
    ioctl(session->master_, TIOCSWINSZ, &size);
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) return fail("open pty");
    // Saved before the program can touch the terminal; DescribeLeftoverModes() measures against
    // it.
    tcgetattr(slave, &session->initial_);

    session->scratch_ = std::make_unique<Scratch>();
    if (session->scratch_->dir.path().empty()) return fail("mkdtemp");
    const std::vector<std::string> environment =
        BuildEnvironment(ScratchEnvironment(session->scratch_->dir), options.environment);
    // These arrays point into the strings of `environment` and `command`, so both must stay
    // unchanged from here until the exec; `args` is filled only after the last edit of `command`.
    std::vector<char*> envp, args;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // "; exit" keeps the shell from replacing itself by the program.
    std::vector<std::string> command = argv;
    if (options.shellAsSessionLeader) {
        // The shell takes the word after the script as $0 and the rest as $@: {"prog", "-x"} runs
        // as "prog" "-x" with no further splitting or expansion.
        command.insert(command.begin(), {"/bin/sh", "-c", "\"$0\" \"$@\"; exit $?"});
        // The program outlives the shell on a hang-up: it comes back to us.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    // The path to execute is kept apart, because argv0 may replace what the program sees as its
    // own name.
    const std::string program = command.front();
    if (!options.argv0.empty() && !options.shellAsSessionLeader) command[0] = options.argv0;
    for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        close(slave);
        return fail("fork");
    }
    if (pid == 0) {
        // Only a session leader without a controlling terminal can take one, so setsid() must come
        // before TIOCSCTTY. Having this terminal is what brings the program its hang-up and resize
        // signals.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        // A blocked signal mask survives exec, so it is cleared for the program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(126);
        execve(program.c_str(), args.data(), envp.data());
        _exit(127);
    }
    // While we held the slave open, reading the master would not report that the program's side
    // had closed.
    close(slave);
    session->pid_ = pid;
    if (options.shellAsSessionLeader) {
        session->leader_ = pid;
        // From here pid_ is the program and leader_ the shell, so signals reach the program
        // itself.
        session->pid_ = FirstChild(pid, 5000);
        if (session->pid_ < 0) return fail("the shell started no program");
    }
    // pump() reads until EAGAIN, which needs a master that does not block.
    fcntl(session->master_, F_SETFL, fcntl(session->master_, F_GETFL) | O_NONBLOCK);

    session->vt_ = std::make_unique<Vt>();
    Vt& vt = *session->vt_;
    vt.term = vterm_new(options.rows, options.columns);
    vterm_set_utf8(vt.term, 1);
    vterm_output_set_callback(vt.term, OnOutput, &session->master_);
    vt.screen = vterm_obtain_screen(vt.term);
    // libvterm keeps the pointer to this table, so it must outlive every session.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = OnTermProp;
        return c;
    }();
    vterm_screen_set_callbacks(vt.screen, &callbacks, &vt);
    // Without this libvterm ignores a switch to the alternate screen, and Vt::altScreen would stay
    // false.
    vterm_screen_enable_altscreen(vt.screen, 1);
    vterm_screen_reset(vt.screen, 1);
    return session;
}

// A process already reaped is left alone, since its pid may belong to another by now. Reaping the
// shell first hands the program to us as subreaper, and only then can the last waitpid() collect
// it.
PtySession::~PtySession() {
    if (pid_ > 0 && !status_) kill(pid_, SIGKILL);
    // The program is the shell's child until the shell has gone.
    if (leader_ > 0 && !leaderStatus_) {
        kill(leader_, SIGKILL);
        waitpid(leader_, nullptr, 0);
    }
    if (pid_ > 0 && !status_) waitpid(pid_, nullptr, 0);
    if (master_ >= 0) close(master_);
}

void PtySession::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            // The terminal's input queue is full. The program may itself be stuck writing output,
            // so reading it lets both sides move on.
            pump(5);
            continue;
        }
        if (n <= 0) return;
        bytes.remove_prefix(size_t(n));
    }
}

// Waits up to `timeoutMs` for output, then takes in all that is ready. True means the terminal is
// still open, even if nothing came; false means the program's side has closed or we have hung up.
bool PtySession::pump(int timeoutMs) {
    if (master_ < 0) {
        if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
        return false;
    }
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return true;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, size_t(n));
            vterm_input_write(vt_->term, buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;  // EIO: the program's side is closed
    }
}

bool PtySession::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        const int64_t left = deadline - NowMs();
        // Waiting at most 50 ms at a time gets the condition checked again even when it depends on
        // something other than output. Once the terminal is closed there is one last check, on
        // what the final pump took in.
        if (left <= 0 || !pump(int(std::min<int64_t>(left, 50)))) return condition();
    }
}

// Rows are joined by newlines, so a text that wraps onto the next row is not found.
bool PtySession::waitForText(std::string_view text, int timeoutMs) {
    return waitUntil([&] { return screenText().find(text) != std::string::npos; }, timeoutMs);
}

bool PtySession::waitForTextGone(std::string_view text, int timeoutMs) {
    return waitUntil([&] { return screenText().find(text) == std::string::npos; }, timeoutMs);
}

// The row as UTF-8, padded with spaces to the full width. Byte offsets in it equal columns only
// while the characters before are ASCII.
std::string PtySession::row(int y) const {
    std::string out;
    for (int x = 0; x < columns_; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(vt_->screen, VTermPos{y, x}, &cell);
        if (cell.chars[0] == 0) {
            out += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            AppendUtf8(out, char32_t(cell.chars[i]));
        // A wide character fills several cells but is written once: with width 2 at column 4, the
        // loop goes on at column 6.
        if (cell.width > 1) x += cell.width - 1;
    }
    return out;
}

std::string PtySession::screenText() const {
    std::string out;
    for (int y = 0; y < rows_; ++y) out += row(y) + "\n";
    return out;
}

CellAttributes PtySession::attributesAt(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vt_->screen, VTermPos{y, x}, &cell);
    CellAttributes attributes;
    attributes.bold = cell.attrs.bold;
    attributes.underline = cell.attrs.underline != 0;
    attributes.reverse = cell.attrs.reverse;
    // Gives -1 for the default colour, the palette index for an indexed one, and -2 for a direct
    // RGB colour.
    const auto index = [](const VTermColor& colour, bool isDefault) {
        if (isDefault) return -1;
        return VTERM_COLOR_IS_INDEXED(&colour) ? int(colour.indexed.idx) : -2;
    };
    attributes.foreground = index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    attributes.background = index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    return attributes;
}

// The emulator changes size first, because the ioctl signals the program, and its redraw must be
// read at the new size.
void PtySession::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vt_->term, rows, columns);
    winsize size{};
    size.ws_col = uint16_t(columns);
    size.ws_row = uint16_t(rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

// Closing the master makes the kernel hang up the program's terminal. The emulator stays, so the
// last screen can still be read.
void PtySession::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

void PtySession::sendSignal(int signal) {
    if (pid_ > 0 && !status_) kill(pid_, signal);
}

// Returns the raw wait status, to be read with WIFEXITED and its kin, or nothing at the deadline,
// after which it may be called again. The status is kept, so later calls return it at once.
std::optional<int> PtySession::waitExit(int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (!status_) {
        int status = 0;
        const pid_t got = waitpid(pid_, &status, WNOHANG);
        if (got == pid_) {
            status_ = status;
            break;
        }
        // With a shell in between, the program is the shell's to reap until
        // the shell goes first: when it ends first, the shell's `exit $?`
        // tells how (128 + the signal for a signal).
        if (got < 0 && errno == ECHILD && leader_ > 0 && !leaderStatus_ &&
            waitpid(leader_, &status, WNOHANG) == leader_)
            leaderStatus_ = status;
        if (got < 0 && errno == ECHILD && leaderStatus_) {
            const int code = WIFEXITED(*leaderStatus_) ? WEXITSTATUS(*leaderStatus_) : -1;
            // A wait status that says "ended by signal code - 128", as the
            // program's own would have.
            status_ = code > 128 ? code - 128 : *leaderStatus_;
            break;
        }
        if (NowMs() >= deadline) return std::nullopt;
        // Reading on while waiting keeps the program from blocking on a full terminal before it
        // can exit.
        pump(10);
    }
    // Takes in what the program wrote just before it ended, so that the screen and modes() are
    // final.
    while (pump(0)) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0) break;
    }
    return status_;
}

TerminalModes PtySession::modes() const {
    // True when the last `on` comes after the last `off`; false when neither was written. Autowrap
    // starts out on, so it is asked the other way round.
    const auto lastOn = [this](std::string_view on, std::string_view off) {
        const size_t a = output_.rfind(on), b = output_.rfind(off);
        return a != std::string::npos && (b == std::string::npos || a > b);
    };
    TerminalModes modes;
    modes.alternateScreen = vt_->altScreen;
    modes.cursorVisible = vt_->cursorVisible;
    modes.mouseTracking = vt_->mouse != 0;
    modes.bracketedPaste = lastOn("\x1b[?2004h", "\x1b[?2004l");
    modes.modifyOtherKeys = lastOn("\x1b[>4;1m", "\x1b[>4m");
    modes.autowrap = !lastOn("\x1b[?7l", "\x1b[?7h");
    modes.lineDrawingCharset = lastOn("\x1b(0", "\x1b(B");
    // Margins set with ESC [ top ; bottom r, reset with ESC [ r.
    const size_t reset = output_.rfind("\x1b[r");
    for (size_t at = output_.find("\x1b["); at != std::string::npos;
         at = output_.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        while (end < output_.size() && (std::isdigit(uint8_t(output_[end])) || output_[end] == ';'))
            ++end;
        // Needs at least one digit or ';' before the 'r', so the plain reset does not count as
        // setting margins. With a reset at offset 40, margins set at 100 are still in force, and
        // those set at 20 are not.
        if (end > at + 2 && end < output_.size() && output_[end] == 'r' &&
            (reset == std::string::npos || at > reset))
            modes.scrollingRegion = true;
    }
    return modes;
}

// On Linux the master reports the settings of the program's side, so this works after the program
// has exited. After hangUp() the call fails and the result is all zeros.
termios PtySession::currentTermios() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
}

// Names the first difference found, or returns an empty string when there is none. Call it after
// waitExit(), which reads the program's last output. Of the termios settings only the four flag
// words are compared.
std::string DescribeLeftoverModes(const PtySession& session) {
    const TerminalModes modes = session.modes();
    if (modes.alternateScreen) return "still on the alternate screen";
    if (!modes.cursorVisible) return "cursor left hidden";
    if (modes.mouseTracking) return "mouse tracking left on";
    if (modes.bracketedPaste) return "bracketed paste left on";
    if (modes.modifyOtherKeys) return "modifyOtherKeys left on";
    if (!modes.autowrap) return "autowrap left off";
    if (modes.lineDrawingCharset) return "line-drawing character set left in G0";
    if (modes.scrollingRegion) return "scrolling region left set";
    const termios now = session.currentTermios(), before = session.initialTermios();
    if (now.c_iflag != before.c_iflag) return "termios input flags differ";
    if (now.c_oflag != before.c_oflag) return "termios output flags differ";
    if (now.c_lflag != before.c_lflag) return "termios local flags differ";
    if (now.c_cflag != before.c_cflag) return "termios control flags differ";
    return "";
}

}  // namespace vx::test
