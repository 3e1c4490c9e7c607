// Time to the first screen of a 100 MB file in the text viewer, in one run
// on a pseudo-terminal: the viewer's window (tests/programs/text-view)
// beside `less` on the same file, 80-column lines in UTF-8 with LF and in
// CP437 with CR LF.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "editor_bench_files.h"
#include "harness/pty_session.h"

namespace vx {
namespace {

using bench::Files;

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

// The two 80-column files, each program in turn on each.
void BM_ViewerFirstScreen(benchmark::State& state) {
    const bench::BenchFile& file = Files().files()[size_t(state.range(0))];
    const bool less = state.range(1) != 0;
    state.SetLabel(file.label + (less ? " less" : " velkorix"));
    const std::string name = std::filesystem::path(file.path).filename();
    const std::vector<std::string> argv =
        less ? std::vector<std::string>{"/usr/bin/less", name}
             : std::vector<std::string>{VX_BINARY_DIR "/text-view", name};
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
BENCHMARK(BM_ViewerFirstScreen)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"file", "less"})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
