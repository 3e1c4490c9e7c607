// Shows every decoded input event on screen, so that terminal tests can type
// real escape sequences and read back key codes, shift states, mouse
// reports, pastes and resizes. Ctrl+] ends it; F2 hands the terminal to a
// child that reports its terminal state and echoes one line; F12 recurses
// until the stack overflows.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/terminal_child.h"
#include "platform/terminal_console.h"
#include "platform/terminal_signals.h"

namespace vx {
namespace {

std::string Describe(const InputEvent& event) {
    char text[160];
    switch (event.type) {
        case InputEvent::Type::Key:
            std::snprintf(text, sizeof text, "key=%04X shift=%02X", event.key.keyCode,
                          event.key.shiftState);
            break;
        case InputEvent::Type::Mouse: {
            static const char* const kKinds[] = {"down", "up", "move", "wheelup", "wheeldown"};
            std::snprintf(text, sizeof text, "mouse %s x=%d y=%d b=%02X s=%02X",
                          kKinds[int(event.mouse.kind)], event.mouse.x, event.mouse.y,
                          event.mouse.buttons, event.mouse.shiftState);
            break;
        }
        case InputEvent::Type::Paste:
            return "paste=[" + event.paste + "]";
        case InputEvent::Type::Resize:
            std::snprintf(text, sizeof text, "resize %dx%d", event.width, event.height);
            break;
        case InputEvent::Type::Readable:
            std::snprintf(text, sizeof text, "readable %d", event.descriptor);
            break;
    }
    return text;
}

// One byte fills one cell, with no decoding. Line ends become '|', so a paste of several lines
// stays on one row.
void Put(ScreenBuffer& screen, int x, int y, std::string_view text, uint8_t attr) {
    for (char c : text) {
        if (c == '\r' || c == '\n') c = '|';
        screen.put(x++, y, Cell{uint8_t(c), attr});
    }
}

// Raised in the parent before the child starts, so the child's copy already holds its own number:
// the first F2 reports "child 1".
int childRuns = 0;

// Each call keeps a frame the compiler cannot fold into a loop; the depth
// it would stop at is never reached.
volatile long overflowLimit = -1;
long Overflow(long depth) {
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth == overflowLimit) return frame[0];
    return Overflow(depth + 1) + frame[0];
}

// Runs in the child: says whether it owns the terminal and whether signal
// keys work, then echoes one line.
void ChildReport() {
    termios modes{};
    tcgetattr(0, &modes);
    char text[128];
    const int length =
        std::snprintf(text, sizeof text, "child %d foreground=%d isig=%d\r\n", childRuns,
                      tcgetpgrp(0) == getpgrp() ? 1 : 0, (modes.c_lflag & ISIG) ? 1 : 0);
    [[maybe_unused]] ssize_t n = write(1, text, size_t(length));
    char line[64] = {};
    const ssize_t got = read(0, line, sizeof line - 1);
    // At end of input or after a failed read the length is 0, so a negative count never reaches
    // the string constructor.
    std::string reply = "child got " + std::string(line, got > 0 ? size_t(got) : 0);
    n = write(1, reply.data(), reply.size());
    // _exit skips the exit handlers and does not flush stdio buffers copied from the parent, which
    // would otherwise be written twice.
    _exit(0);
}

int Run() {
    std::string error;
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(&error);
    if (!console) {
        std::fprintf(stderr, "keyecho: %s\n", error.c_str());
        return 2;
    }
    SetActiveConsole(console.get());
    if (const char* marker = std::getenv("KEYECHO_SHUTDOWN_FILE")) {
        const std::string path = marker;
        SetShutdownHook([path](int signal) {
            if (FILE* file = std::fopen(path.c_str(), "w")) {
                std::fprintf(file, "shutdown by signal %d\n", signal);
                std::fclose(file);
            }
        });
    }
    std::deque<std::string> history;
    int count = 0;
    std::string last = "ready";
    for (;;) {
        ScreenBuffer screen(console->width(), console->height());
        char title[64];
        std::snprintf(title, sizeof title, "keyecho %dx%d", console->width(), console->height());
        Put(screen, 0, 0, title, 0x1F);
        Put(screen, 0, 1, last, 0x07);
        Put(screen, 0, 2, "glyphs \xC4\xB3\x01\x82", 0x07);
        for (size_t i = 0; i < history.size(); ++i) Put(screen, 0, int(4 + i), history[i], 0x07);
        Put(screen, 0, console->height() - 1, "status", 0x4E);
        console->present(screen);

        std::vector<InputEvent> events;
        if (!console->readInput(-1, events)) return 1;
        for (const InputEvent& event : events) {
            last = "n=" + std::to_string(++count) + " " + Describe(event);
            history.push_back(last);
            while (history.size() > size_t(std::max(1, console->height() - 6))) history.pop_front();
            if (event.type != InputEvent::Type::Key) continue;
            if (event.key.keyCode == 0x1B1D) return 0;
            if (event.key.keyCode == 0x8600) return int(Overflow(0));  // F12
            if (event.key.keyCode == 0x3C00) {                         // F2
                ++childRuns;
                console->suspend();
                const ChildOutcome child = RunInForeground(console->terminalFd(), ChildReport);
                console->resume();
                last = "n=" + std::to_string(++count) + " child " +
                       (WIFSIGNALED(child.waitStatus)
                            ? "signal=" + std::to_string(WTERMSIG(child.waitStatus))
                            : "exit=" + std::to_string(WEXITSTATUS(child.waitStatus)));
                history.push_back(last);
            }
        }
    }
}

}  // namespace
}  // namespace vx

int main() {
    return vx::Run();
}
