// Flush sizes and speed of the screen renderer on the shell's typical
// frames: a highlight moving in an open menu (with the status-line hint
// changing) and a full 80x25 repaint.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/render_screen.h"

namespace vx {
namespace {

// Draws menu screens into cell buffers and measures the bytes the renderer returns for them. One
// benchmark renders the step between two screens that differ in the highlighted item and the hint;
// the other renders a screen with no previous frame. The screens are built before the timed loops,
// so only rendering is timed. A result over its budget is reported as an error after the loop.
constexpr size_t kMenuMoveBudget = 150;
constexpr size_t kFullRepaintBudget = 12 * 1024;

void Text(ScreenBuffer& s, int x, int y, std::string_view text, uint8_t attr) {
    // The cast keeps bytes above 0x7F, such as 0xB3, in range where char is signed.
    for (char c : text) s.put(x++, y, Cell{uint8_t(c), attr});
}

// Desktop pattern, menu bar, an open menu box with `highlighted` item
// marked, and a status line with `hint`.
ScreenBuffer MenuScreen(int highlighted, std::string_view hint) {
    ScreenBuffer s(80, 25);
    s.fill(Cell{0xB1, 0x71});
    for (int x = 0; x < 80; ++x) s.put(x, 0, Cell{' ', 0x70});
    Text(s, 1, 0, " Fichier  Edition  Fenetres  Configuration ", 0x70);
    static const char* const kItems[] = {"Nouveau fichier    F2", "Ouvre fichier      F3",
                                         "Sauve fichier      F9", "Sauve sous... Ctrl-F9",
                                         "Imprime            F5", "Quitte    Alt-X, F10"};
    const int left = 1, top = 1, width = 25, height = 8;
    // The box covers the desktop pattern: rows 1 to 8, of which the six items take 2 to 7.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) s.put(x, y, Cell{' ', 0x70});
    s.put(left, top, Cell{0xDA, 0x70});
    s.put(left + width - 1, top, Cell{0xBF, 0x70});
    s.put(left, top + height - 1, Cell{0xC0, 0x70});
    s.put(left + width - 1, top + height - 1, Cell{0xD9, 0x70});
    for (int x = left + 1; x < left + width - 1; ++x) {
        s.put(x, top, Cell{0xC4, 0x70});
        s.put(x, top + height - 1, Cell{0xC4, 0x70});
    }
    for (int i = 0; i < 6; ++i) {
        const int y = top + 1 + i;
        s.put(left, y, Cell{0xB3, 0x70});
        s.put(left + width - 1, y, Cell{0xB3, 0x70});
        const uint8_t attr = i == highlighted ? 0x20 : 0x70;
        // The highlight spans the whole inside of the box, 23 cells, so moving it from item 1 to
        // item 2 changes rows 3 and 4 from border to border.
        for (int x = left + 1; x < left + width - 1; ++x) s.put(x, y, Cell{' ', attr});
        Text(s, left + 2, y, kItems[i], attr);
        // Drawn after the text, which would overwrite it. The low digit of the attribute stays 4,
        // so only the background follows the highlight.
        s.put(left + 2, y, Cell{uint8_t(kItems[i][0]), uint8_t(i == highlighted ? 0x24 : 0x74)});
    }
    for (int x = 0; x < 80; ++x) s.put(x, 24, Cell{' ', 0x70});
    Text(s, 1, 24, "F1-Aide  F2-Nouv.  F3-Ouvre  F10-Quitte \xB3 ", 0x70);
    // The text before it ends at column 42, which leaves the hint 37 columns. A shorter hint
    // leaves no remains of a longer one, as each screen starts from a blank row.
    Text(s, 43, 24, hint, 0x70);
    return s;
}

void BM_MenuHighlightMove(benchmark::State& state) {
    const ScreenBuffer before = MenuScreen(1, "Ouvre un fichier existant");
    const ScreenBuffer after = MenuScreen(2, "Sauve le fichier actif");
    const RenderOptions options;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = RenderFrame(&before, after, options);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(bytes);
    if (bytes > kMenuMoveBudget) state.SkipWithError("menu highlight move flushes too many bytes");
}
BENCHMARK(BM_MenuHighlightMove);

void BM_FullRepaint(benchmark::State& state) {
    const ScreenBuffer screen = MenuScreen(1, "Ouvre un fichier existant");
    const RenderOptions options;
    size_t bytes = 0;
    for (auto _ : state) {
        // Without a previous frame, all 2000 cells have to be drawn; the budget allows about 6
        // bytes for each.
        const std::string out = RenderFrame(nullptr, screen, options);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(bytes);
    if (bytes > kFullRepaintBudget) state.SkipWithError("full repaint flushes too many bytes");
}
BENCHMARK(BM_FullRepaint);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
