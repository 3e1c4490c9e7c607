// Time to the first screen of a 100 MB file, in one run on a
// pseudo-terminal: the editor (tests/programs/editor-view, a bare editor
// view) beside `vim -u NONE -n -R` on the same file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "editor_bench_files.h"
#include "pty_first_screen.h"

namespace vx {
namespace {

using bench::Files;

// Run in the file's directory with its bare name: vim stops at a "Press
// ENTER" prompt when its file message does not fit on one line.
void FirstScreen(benchmark::State& state, bool vim) {
    const bench::BenchFile& file = Files().files()[size_t(state.range(0))];
    state.SetLabel(file.label);
    const std::string name = std::filesystem::path(file.path).filename();
    bench::TimeFirstScreens(
        state,
        vim ? std::vector<std::string>{"/usr/bin/vim", "-u", "NONE", "-n", "-R", name}
            : std::vector<std::string>{VX_BINARY_DIR "/editor-view", name},
        Files().dir(), bench::kFirstLineMark);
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
