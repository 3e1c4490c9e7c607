// Key event to flushed frame, with ten overlapping windows open: each key
// (Alt+1 / Alt+2 in turn) brings another window to the front, so every
// frame is drawn anew. One iteration is one key delivered.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_consoles.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"

namespace vx {
namespace {

// A window's text, drawn line by line as an editor would.
class TextPane : public View {
  public:
    explicit TextPane(Rect r) : View(r) { growMode = gfGrowHiX | gfGrowHiY; }
    void draw() override {
        DrawBuffer line(size.x);
        const uint8_t color = mapColor(6);
        for (int y = 0; y < size.y; ++y) {
            line.moveChar(0, ' ', color, size.x);
            line.moveStr(0, "Ligne " + std::to_string(y) + " du texte de la fen\x88tre", color);
            writeLine(0, y, size.x, 1, line);
        }
    }
};

void BM_KeyToFlushedFrameTenWindows(benchmark::State& state) {
    bench::RepeatingKeyConsole console;
    Application app(console);
    app.initialize();
    for (int n = 1; n <= 10; ++n) {
        auto* w = new Window(Rect(n * 3, n, n * 3 + 44, n + 12), "Fen\x88tre", n);
        w->insert(new TextPane(Rect(1, 1, 43, 11)));
        app.desktop()->insert(w);
    }
    int turn = 0;
    const long keys = console.keysRead, frames = console.frames;
    for (auto _ : state)
        if (!bench::PressKey(app, console, kb::AltDigit(1 + (turn++ & 1))))
            state.SkipWithError("no key delivered");
    bench::ReportKeys(state, console, keys, frames);
}
BENCHMARK(BM_KeyToFlushedFrameTenWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
