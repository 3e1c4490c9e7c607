// An in-memory console for screen tests: it feeds a prepared script of
// input (keys, mouse, pastes, resizes, pauses) to the program and records
// every frame the program presents. When the script runs out, the input
// has ended and the program's loops unwind; adding to the script lets the
// program run again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace vx::test {

class ScreenConsole : public Console {
  public:
    explicit ScreenConsole(int width = 80, int height = 25);

    // --- Console ---
    int width() const override { return width_; }
    int height() const override { return height_; }
    // Hands over the next scripted event; a pause gives an empty read (the
    // program idles); calls and waits run on the way.
    bool readInput(int timeoutMs, std::vector<InputEvent>& out) override;
    void present(const ScreenBuffer& screen) override;
    void beep() override { ++beeps; }
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    void saveUserScreen() override { ++userScreenHides; }
    void restoreUserScreen() override { ++userScreenShows; }
    bool hasUserScreen() const override { return withUserScreen; }
    // Pauses and timeouts report those of them that are readable then.
    void watchDescriptors(std::vector<int> descriptors) override {
        watched_ = std::move(descriptors);
    }
    const std::vector<int>& watched() const { return watched_; }

    // --- the script ---
    ScreenConsole& key(uint16_t keyCode, uint8_t shiftState = 0);
    // Plain characters, each as the key that types it.
    ScreenConsole& type(std::string_view text);
    ScreenConsole& mouseDown(int x, int y, uint8_t buttons = kLeftButton);
    ScreenConsole& mouseMove(int x, int y, uint8_t buttons = kLeftButton);
    ScreenConsole& mouseUp(int x, int y);
    ScreenConsole& click(int x, int y, uint8_t buttons = kLeftButton);
    ScreenConsole& doubleClick(int x, int y, uint8_t buttons = kLeftButton);
    ScreenConsole& wheel(int x, int y, bool up);
    ScreenConsole& paste(std::string cp437);
    ScreenConsole& resize(int width, int height);
    // A read that comes back with no input (the program idles), whatever
    // its timeout, but with the watched descriptors that are readable; the
    // clock stands still.
    ScreenConsole& pause();
    // A wait that sleeps its whole timeout with no input: the clock moves on
    // by the timeout the program asked for. A wait with none (the program
    // would sleep until input) fails the test.
    ScreenConsole& timeout();
    // Makes `ms` pass on the clock (see now()).
    ScreenConsole& wait(int ms);
    // Runs `f` when the script gets there (the last frame is on show).
    ScreenConsole& then(std::function<void()> f);
    bool scriptDone() const { return script_.empty(); }
    // The timeout of the latest wait for input, in ms; -1 for none.
    int lastTimeoutMs() const { return lastTimeoutMs_; }

    // The script's clock, in milliseconds: give it to Program::setTimeSource.
    uint64_t now() const { return clock_; }
    std::function<uint64_t()> clock() const {
        return [this] { return clock_; };
    }

    // --- what was shown ---
    const ScreenBuffer& frame() const { return frame_; }
    int frames() const { return frames_; }
    // A row of the last frame as UTF-8 (CP437 glyphs).
    std::string row(int y) const;
    std::vector<std::string> rows() const;
    // `width` cells of row y from column x, as UTF-8.
    std::string text(int x, int y, int width) const;
    // Attributes of a row, two upper-case hex digits a cell.
    std::string attrRow(int y) const;
    uint8_t attrAt(int x, int y) const { return frame_.at(x, y).attr; }

    int beeps = 0;
    int suspends = 0;
    int resumes = 0;
    // A terminal with a normal screen behind the shell's (F12 shows it).
    bool withUserScreen = false;
    int userScreenShows = 0;
    int userScreenHides = 0;

  private:
    struct Step {
        enum class Kind { Input, Pause, Timeout, Wait, Call } kind = Kind::Input;
        InputEvent input;
        int ms = 0;
        std::function<void()> call;
    };
    ScreenConsole& push(Step step);
    ScreenConsole& pushInput(InputEvent input);
    ScreenConsole& mouse(MouseInput::Kind kind, int x, int y, uint8_t buttons);
    void reportReadable(std::vector<InputEvent>& out) const;

    int width_;
    int height_;
    std::deque<Step> script_;
    uint64_t clock_ = 1000000;
    int lastTimeoutMs_ = -1;
    std::vector<int> watched_;
    ScreenBuffer frame_;
    int frames_ = 0;
};

// The same dumps for any screen buffer.
std::string RowText(const ScreenBuffer& screen, int y);
std::string AttrRow(const ScreenBuffer& screen, int y);
// Cells x0..x1-1 of a row dumped as UTF-8 (counted in glyphs, not bytes).
std::string Cells(const std::string& utf8Row, int x0, int x1);
// The words inside the double-lined boxes of `rows`, each box line trimmed
// and joined by one blank, so that a text the box wraps reads whole.
std::string BoxText(const std::vector<std::string>& rows);
// The key code a plain character is typed with (scan code of its key).
uint16_t KeyForChar(char c);

}  // namespace vx::test
