// Consoles the benchmarks drive the toolkit with: 80 × 25, no terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/console.h"
#include "platform/render_screen.h"
#include "toolkit/event.h"

namespace vx::bench {

// Feeds a script of keys, then reports no input, and renders every frame
// against the one before, as the terminal driver does.
class ScriptedConsole : public Console {
  public:
    std::deque<uint16_t> keys;
    size_t lastFlush = 0;         // bytes of the last frame
    std::vector<size_t> flushed;  // bytes of each frame after the first, when kept
    bool keepEveryFrame = false;
    // False: with no key left a read comes back empty, as while a user
    // waits (a box that runs work between events), instead of ending input.
    bool inputEndsWithTheKeys = true;

    int width() const override { return 80; }
    int height() const override { return 25; }
    bool readInput(int, std::vector<InputEvent>& out) override {
        if (keys.empty()) return !inputEndsWithTheKeys;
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
// loop sets the key it wants before each turn. The event loop reads input
// only when its idle step is done, so a turn must go on until its key was
// read (PressKey below), or two turns in a row would deliver one key.
class RepeatingKeyConsole : public Console {
  public:
    uint16_t nextKey = 0;
    ScreenBuffer shown;
    long frames = 0;
    long keysRead = 0;

    int width() const override { return 80; }
    int height() const override { return 25; }
    bool readInput(int, std::vector<InputEvent>& out) override {
        InputEvent input;
        input.key.keyCode = nextKey;
        out.push_back(input);
        ++keysRead;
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

// One turn of a timing loop: the events up to and including the key, then
// the frame it gives. Returns false when the loop handed out no key.
template <class App>
bool PressKey(App& app, RepeatingKeyConsole& console, uint16_t key) {
    console.nextKey = key;
    const long before = console.keysRead;
    for (int events = 0; events < 16; ++events) {
        Event event;
        app.getEvent(event);
        const bool isKey = event.what == evKeyDown;
        app.handleEvent(event);
        if (isKey && console.keysRead > before) {
            app.refresh();
            return true;
        }
    }
    return false;
}

// Per key figures: a timing loop of PressKey turns reports what it delivered.
inline void ReportKeys(benchmark::State& state, const RepeatingKeyConsole& console, long keysBefore,
                       long framesBefore) {
    state.counters["keys"] = double(console.keysRead - keysBefore);
    state.counters["frames"] = double(console.frames - framesBefore);
}

}  // namespace vx::bench
