// A key in a help window showing a 1 MB topic with 10,000 links, from the
// key to the frame flushed to the terminal (budget: 1 ms): Tab to the next
// link, PgDn (one line down), Ctrl+PgDn (a page down).
#include <benchmark/benchmark.h>

#include <deque>
#include <optional>
#include <string>

#include "bench_consoles.h"
#include "help/help_file_writer.h"
#include "help/hypertext_view.h"
#include "help/hypertext_window.h"
#include "platform/keys.h"
#include "platform/render_screen.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"

namespace vx {
namespace {

constexpr double kBudgetMs = 1.0;

std::string Words(std::size_t bytes, int seed) {
    static const char* const kWords[] = {"aide ", "menu ",       "fichier ",    "commande ",
                                         "lien ", "hypertexte ", "fen\x88tre ", "r\x82pertoire "};
    std::string text;
    // Numbered, so that no two screens of the topic look alike.
    for (int i = seed; text.size() < bytes; ++i) text += kWords[i % 8] + std::to_string(i) + ' ';
    text.resize(bytes);
    return text;
}

// 1 MB in 64 KB paragraphs; 10,000 links in the first 30,000 characters
// (a link offset holds at most 32,767).
HelpDocument LargeTopicFile() {
    HelpTopicImage topic;
    topic.contexts = {0, 5000};
    for (int p = 0; p < 16; ++p) topic.paragraphs.push_back({true, Words(65535, p)});
    for (int l = 0; l < 10000; ++l)
        topic.links.push_back({uint16_t(l % 900 + 1), int16_t(1 + 3 * l), 2});
    HelpFileImage image;
    image.topics.push_back(std::move(topic));
    return HelpDocument::FromBytes(WriteHelpFile(image).bytes);
}

void BM_HelpKeyToFlushedFrame(benchmark::State& state) {
    const auto key = uint16_t(state.range(0));
    bench::ScriptedConsole console;
    Application app(console);
    app.initialize();
    auto* window = new HypertextWindow(LargeTopicFile(), "/tmp/BIG.HLP", 5000,
                                       {app.desktop()->getExtent(), 0});
    app.desktop()->insert(window);
    app.refresh(true);
    HypertextView& view = *window->viewer;
    for (auto _ : state) {
        // Back to the top before the last page, so that every key moves.
        if (view.delta.y + 2 * view.size.y >= view.limit.y) view.scrollTo(0, 0);
        console.keys.push_back(key);
        Event event;
        app.getEvent(event);
        app.handleEvent(event);
        app.refresh();
    }
    state.counters["top_line"] = view.delta.y;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["flushed_bytes"] = double(console.lastFlush);
}
BENCHMARK(BM_HelpKeyToFlushedFrame)
    ->Arg(kb::Tab)
    ->Arg(kb::PgDn)
    ->Arg(kb::CtrlPgDn)
    ->ArgNames({"key"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
