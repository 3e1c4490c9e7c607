// Time to the first screen of a 100 MB file, in one run on a
// pseudo-terminal: the editor (tests/programs/editor-view, a bare editor
// view) beside `vim -u NONE -n -R` on the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "editor_bench_files.h"
#include "harness/pty_session.h"

namespace vx {
namespace {

using bench::Files;

// Run in the file's directory with its bare name: vim stops at a "Press
// ENTER" prompt when its file message does not fit on one line.
double SecondsToFirstScreen(const std::vector<std::string>& argv) {
    test::PtyOptions options;
    options.workingDirectory = Files().dir();
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto session = test::PtySession::Start(argv, options, &error);
    if (!session) {
        std::fprintf(stderr, "%s: %s\n", argv[0].c_str(), error.c_str());
        return -1;
    }
    if (!session->waitForText(bench::kFirstLineMark, 20000)) {
        std::fprintf(stderr, "%s shows:\n%s\n", argv[0].c_str(), session->screenText().c_str());
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FirstScreen(benchmark::State& state, bool vim) {
    const bench::BenchFile& file = Files().files()[size_t(state.range(0))];
    state.SetLabel(file.label);
    const std::string name = std::filesystem::path(file.path).filename();
    const std::vector<std::string> argv =
        vim ? std::vector<std::string>{"/usr/bin/vim", "-u", "NONE", "-n", "-R", name}
            : std::vector<std::string>{VX_BINARY_DIR "/editor-view", name};
    if (!std::filesystem::exists(argv[0])) {
        state.SkipWithError("not installed");
        return;
    }
    for (auto _ : state) {
        const double seconds = SecondsToFirstScreen(argv);
        if (seconds < 0) {
            state.SkipWithError("the first screen never showed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FirstScreenEditor(benchmark::State& state) {
    FirstScreen(state, false);
}
void BM_FirstScreenVim(benchmark::State& state) {
    FirstScreen(state, true);
}

BENCHMARK(BM_FirstScreenEditor)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenVim)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
