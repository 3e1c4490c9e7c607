// Bytes the terminal renderer flushes when the highlight moves down one
// item in an open menu box while the status line's hint changes with it
// (budget: 150 bytes), and the time from the key to the rendered frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

#include "bench_consoles.h"
#include "platform/keys.h"
#include "platform/render_screen.h"
#include "toolkit/application.h"
#include "toolkit/menu_bar.h"
#include "toolkit/status_line.h"

namespace vx {
namespace {

constexpr size_t kMoveBudget = 150;

// Hints as the shell shows them: catalogue texts padded to 60 columns.
class PaddedHints : public StatusLine {
  public:
    using StatusLine::StatusLine;
    std::string hint(uint16_t helpCtx) override {
        static const char* const kHints[] = {
            "Cr\x82"
            "e un nouveau fichier pour \x82"
            "dition",
            "Ouvre un fichier pour \x82"
            "dition",
            "Sauve le fichier courrant",
            "Sauve le fichier courrant sous un nouveau nom",
        };
        if (helpCtx < 1000 || helpCtx > 1003) return {};
        std::string text = kHints[helpCtx - 1000];
        text.resize(60, ' ');
        return text;
    }
};

class ShellLikeApp : public Application {
  public:
    using Application::Application;
    View* initMenuBar(const Rect& r) override {
        Menu file;
        file.items.push_back(MakeCommandItem("~N~ouveau fichier", 9000, kb::F2, 1000, "F2"));
        file.items.push_back(MakeCommandItem("~O~uvre fichier", 8999, kb::F3, 1001, "F3"));
        file.items.push_back(MakeCommandItem("~S~auve fichier", 80, kb::F9, 1002, "F9"));
        file.items.push_back(MakeCommandItem("S~a~uve sous...", 81, 0, 1003, "Ctrl-F9"));
        file.items.push_back(MakeSeparator());
        file.items.push_back(MakeCommandItem("~Q~uitte", 114, kb::F10, 1006, "Alt-X, F10"));
        Menu bar;
        bar.items.push_back(MakeSubMenuItem("~F~ichier", std::move(file)));
        bar.items.push_back(MakeSubMenuItem("~E~dition", Menu{}));
        bar.items.push_back(MakeSubMenuItem("~F~en\x88tre", Menu{}));
        return new MenuBar(r, std::move(bar));
    }
    View* initStatusLine(const Rect& r) override {
        StatusDef desktop{0, 0, {{"~F1~-Aide", kb::F1, cmHelp}, {"~F10~-Quitte", kb::F10, 114}}};
        StatusDef items{1, 0xFFFF, {{"~F1~-Aide", kb::F1, cmHelp}, {"~F10~-Quitte", 0, 114}}};
        return new PaddedHints(r, {desktop, items});
    }
};

constexpr int kMoves = 3;  // Nouveau -> Ouvre -> Sauve -> Sauve sous

void BM_MenuHighlightFlush(benchmark::State& state) {
    size_t worst = 0;
    for (auto _ : state) {
        bench::ScriptedConsole console;
        console.keepEveryFrame = true;
        console.keys = {kb::AltLetter('F')};
        for (int i = 0; i < kMoves; ++i) console.keys.push_back(kb::Down);
        {
            ShellLikeApp app(console);
            app.run();
        }
        // Frames: the box opening, then one per move.
        const auto& f = console.flushed;
        if (f.size() < size_t(kMoves) + 1) {
            state.SkipWithError("fewer frames than moves");
            break;
        }
        worst = *std::max_element(f.end() - kMoves, f.end());
    }
    state.counters["bytes_per_move_max"] = double(worst);
    state.counters["budget"] = double(kMoveBudget);
    if (worst > kMoveBudget) state.SkipWithError("a highlight move flushes more than 150 bytes");
}
BENCHMARK(BM_MenuHighlightFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
