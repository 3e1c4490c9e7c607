// The real console: a POSIX terminal in raw mode on its alternate screen,
// with mouse tracking, bracketed paste and modifyOtherKeys. Every mode it
// sets is undone on every way out: destruction, exit(), termination
// signals (after the shutdown hook), fatal signals and stops. End of input
// or a hang-up on the terminal ends the process as SIGHUP does.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_settings.h"

namespace vx {

// The escape sequences that set and undo the driver's terminal modes.
struct TerminalModeSequences {
    std::string enterScreen, leaveScreen;  // alternate screen, or a clear where there is none
    // Both reset what a child may have changed (scrolling region, autowrap,
    // character sets ...).
    std::string enterModes;  // mouse, paste, modifyOtherKeys; cursor hidden
    std::string leaveModes;  // undoes them, shows the cursor, resets its shape and the pen

    std::string enter(bool screen) const { return (screen ? enterScreen : "") + enterModes; }
    std::string leave(bool screen) const { return leaveModes + (screen ? leaveScreen : ""); }
};
TerminalModeSequences ModeSequencesFor(const TerminalSettings& settings);

// termios for the driver: no echo, no canonical mode, no signal keys
// (ISIG), no flow control (IXON), no IEXTEN, no CR-to-LF, no output
// processing, 8-bit characters.
termios RawTermios(const termios& user);

class TerminalConsole final : public Console {
  public:
    // Opens the controlling terminal (/dev/tty) with the settings of the
    // environment. nullptr and a message when there is no terminal.
    static std::unique_ptr<TerminalConsole> Open(std::string* error);
    static std::unique_ptr<TerminalConsole> Open(const TerminalSettings& settings,
                                                 std::string* error);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool readInput(int timeoutMs, std::vector<InputEvent>& out) override;
    void watchDescriptors(std::vector<int> descriptors) override {
        watched_ = std::move(descriptors);
    }
    void present(const ScreenBuffer& screen) override;
    void beep() override;
    void copyToClipboard(std::string_view cp437) override;
    void suspend() override;
    // Leaves raw mode and the driver's modes, but stays on the alternate
    // screen, which keeps showing the shell's last frame.
    void suspendKeepingScreen() override;
    void resume() override;
    void saveUserScreen() override;
    void restoreUserScreen() override;
    bool hasUserScreen() const override { return settings_.alternateScreen; }

    // For handing the terminal to a child (RunInForeground).
    int terminalFd() const { return fd_; }
    const TerminalSettings& settings() const { return settings_; }

  private:
    TerminalConsole(int fd, const termios& user, const TerminalSettings& settings);
    void enter();
    void leave();
    void arm();
    bool querySize();
    void handleSignals(std::vector<InputEvent>& out);
    void readAvailable(std::vector<InputEvent>& out);
    void repaint();
    void writeAll(const std::string& bytes);

    int fd_;
    termios user_;
    termios raw_;
    TerminalSettings settings_;
    TerminalModeSequences modes_;
    RenderOptions render_;
    KeyDecoder decoder_;
    int width_ = 80;
    int height_ = 25;
    bool active_ = false;        // raw mode and modes set
    bool onUserScreen_ = false;  // restoreUserScreen() showed the normal screen
    bool inputEnded_ = false;
    bool screenKept_ = false;            // suspendKeepingScreen() left the screen up
    bool resizePending_ = false;         // the size changed while suspended
    std::optional<ScreenBuffer> shown_;  // what the terminal shows, for the diff
    std::optional<ScreenBuffer> last_;   // last frame presented, for redraws
    std::vector<int> watched_;
};

}  // namespace vx
