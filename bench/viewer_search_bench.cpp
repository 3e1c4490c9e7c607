// Search in the text viewer on a 100 MB file (80-column UTF-8 lines) for a
// text of its last line, from the top: from the key (Ctrl+L) to the flushed
// frame showing the match (budget 500 ms), on a file just opened (the
// search waits for the index to reach the match) and on one indexed whole;
// beside it `grep -c` on the same file, in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "editor_bench_files.h"
#include "viewer_session.h"

extern char** environ;

namespace vx {
namespace {

constexpr double kSearchBudgetMs = 500;
constexpr const char* kNeedle = "aiguille-unique";

struct FixedSearch final : ViewerSearchHost {
    std::optional<ViewedText::Sought> askFind() override { return lastFind(); }
    ViewedText::Sought lastFind() override { return {kNeedle}; }
    void reportNotFound(const std::string&) override { ++failures; }
    int failures = 0;
};

const std::string& SearchedFile() {
    static const std::string path = [] {
        const std::string file = bench::Files().dir() + "/searched.txt";
        if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
            std::string block;
            long number = 1;
            for (size_t written = 0; written < bench::kBenchFileBytes; written += block.size()) {
                block.clear();
                while (block.size() < (size_t(1) << 20))
                    block += bench::MakeLine(number++, 80, true);
                std::fwrite(block.data(), 1, block.size(), out);
            }
            const std::string last = std::string("Ligne finale : ") + kNeedle + "\n";
            std::fwrite(last.data(), 1, last.size(), out);
            std::fclose(out);
        }
        return file;
    }();
    return path;
}

// Argument 0: just opened; 1: indexed whole first.
void BM_ViewerSearchToTheLastLine(benchmark::State& state) {
    const bool indexedFirst = state.range(0) == 1;
    state.SetLabel(indexedFirst ? "indexed" : "just opened");
    bench::ViewerSession session;
    session.console.inputEndsWithTheKeys = false;  // a search in a box, if one comes
    FixedSearch search;
    uint64_t line = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.open(SearchedFile(), &search);
        if (indexedFirst) session.window->viewer->finishIndex();
        state.ResumeTiming();
        session.press(0x260C);  // Ctrl+L
        state.PauseTiming();
        const TextViewer& viewer = *session.window->viewer;
        if (!viewer.match() || search.failures > 0) state.SkipWithError("not found");
        line = viewer.match() ? viewer.match()->line : 0;
        lines = viewer.text()->index().lineCount;
        state.ResumeTiming();
    }
    state.counters["match_line"] = double(line + 1);
    state.counters["lines_indexed"] = double(lines);
    state.counters["budget_ms"] = kSearchBudgetMs;
}
BENCHMARK(BM_ViewerSearchToTheLastLine)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_GrepCount(benchmark::State& state) {
    const std::string& path = SearchedFile();
    for (auto _ : state) {
        std::string grep = "grep", count = "-c", needle = kNeedle, file = path;
        char* argv[] = {grep.data(), count.data(), needle.data(), file.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
        pid_t child = 0;
        const int failed = posix_spawnp(&child, "grep", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (failed != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            state.SkipWithError("grep failed");
    }
}
BENCHMARK(BM_GrepCount)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
