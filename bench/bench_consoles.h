// Consoles the benchmarks drive the toolkit with: 80 × 25, no terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/console.h"
#include "platform/render_screen.h"

namespace vx::bench {

// Feeds a script of keys, then reports no input, and renders every frame
// against the one before, as the terminal driver does.
class ScriptedConsole : public Console {
  public:
    std::deque<uint16_t> keys;
    size_t lastFlush = 0;         // bytes of the last frame
    std::vector<size_t> flushed;  // bytes of each frame after the first, when kept
    bool keepEveryFrame = false;

    int width() const override { return 80; }
    int height() const override { return 25; }
    bool readInput(int, std::vector<InputEvent>& out) override {
        if (keys.empty()) return false;
        InputEvent input;
        input.type = InputEvent::Type::Key;
        input.key = {keys.front(), 0};
        keys.pop_front();
        out.push_back(input);
        return true;
    }
    void present(const ScreenBuffer& screen) override {
        lastFlush = RenderFrame(shown_ ? &*shown_ : nullptr, screen, options_).size();
        if (shown_ && keepEveryFrame) flushed.push_back(lastFlush);
        shown_ = screen;
    }
    void beep() override {}
    void suspend() override {}
    void resume() override {}

  private:
    RenderOptions options_;
    std::optional<ScreenBuffer> shown_;
};

// Answers every read with the same key and keeps the last frame: a timing
// loop sets the key it wants before each turn.
class RepeatingKeyConsole : public Console {
  public:
    uint16_t nextKey = 0;
    ScreenBuffer shown;
    long frames = 0;

    int width() const override { return 80; }
    int height() const override { return 25; }
    bool readInput(int, std::vector<InputEvent>& out) override {
        InputEvent input;
        input.key.keyCode = nextKey;
        out.push_back(input);
        return true;
    }
    void present(const ScreenBuffer& screen) override {
        shown = screen;
        ++frames;
    }
    void beep() override {}
    void suspend() override {}
    void resume() override {}
};

}  // namespace vx::bench
