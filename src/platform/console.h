// The toolkit's window on the terminal. The real terminal driver implements
// it; tests use an in-memory console that records the screen and feeds
// prepared input.
#pragma once

#include <string_view>
#include <vector>

#include "platform/input_event.h"
#include "platform/screen_buffer.h"

namespace vx {

class Console {
  public:
    virtual ~Console() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Waits up to `timeoutMs` (0 = poll, negative = forever) for input and
    // appends the decoded events. Returns false when input has ended for good.
    virtual bool readInput(int timeoutMs, std::vector<InputEvent>& out) = 0;

    // Descriptors whose readiness ends a wait for input too: each one
    // readable comes as an InputEvent of type Readable (it is not read).
    // Consoles without them never report one.
    virtual void watchDescriptors(std::vector<int> descriptors) { (void)descriptors; }

    // Makes the terminal show `screen` (cells and cursor).
    virtual void present(const ScreenBuffer& screen) = 0;

    virtual void beep() = 0;
    // Hands copied text (CP437) to the terminal's own clipboard where the
    // terminal takes it.
    virtual void copyToClipboard(std::string_view) {}

    // Hands the terminal to a child program and takes it back afterwards.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // The same for a child whose output is routed to a file: cooked mode with
    // signals on, but the shell's screen (and its wait box) stays shown.
    // resume() ends it. Drivers without the distinction hand everything over.
    virtual void suspendKeepingScreen() { suspend(); }

    // The user's own screen is put aside while the shell runs (the terminal's
    // alternate screen) and shown again at the end.
    virtual void saveUserScreen() {}
    virtual void restoreUserScreen() {}
    // Whether restoreUserScreen() shows a screen of the user's own (the
    // terminal's normal screen); without one it only clears.
    virtual bool hasUserScreen() const { return false; }
};

// The console the running program draws on, or nullptr before there is one.
Console* ActiveConsole();
void SetActiveConsole(Console* console);

}  // namespace vx
