// Time to the first screen of a 100 MB file in the text viewer, in one run
// on a pseudo-terminal: the viewer's window (tests/programs/text-view)
// beside `less` on the same file, 80-column lines in UTF-8 with LF and in
// CP437 with CR LF.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "editor_bench_files.h"
#include "pty_first_screen.h"

namespace vx {
namespace {

using bench::Files;

// The two 80-column files, each program in turn on each.
void BM_ViewerFirstScreen(benchmark::State& state) {
    const bench::BenchFile& file = Files().files()[size_t(state.range(0))];
    const bool less = state.range(1) != 0;
    state.SetLabel(file.label + (less ? " less" : " velkorix"));
    const std::string name = std::filesystem::path(file.path).filename();
    bench::TimeFirstScreens(state,
                            less ? std::vector<std::string>{"/usr/bin/less", name}
                                 : std::vector<std::string>{VX_BINARY_DIR "/text-view", name},
                            Files().dir(), bench::kFirstLineMark);
}
BENCHMARK(BM_ViewerFirstScreen)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"file", "less"})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
