// The text viewer on 100 MB files (80- and 10,000-column lines in UTF-8
// with LF and CP437 with CR LF, empty lines, the index's worst case, and a
// single line): the first screen, from opening the file to the flushed
// frame (budget 150 ms); a scroll step from the key to the flushed frame
// (budget 1 ms); and the peak memory of a process that opens the file,
// scrolls to its end and back (budget 1.2 times the file's size).
#include <benchmark/benchmark.h>

#include <string>

#include "editor_bench_files.h"
#include "platform/keys.h"
#include "session_main.h"
#include "viewer_session.h"

namespace vx {
namespace {

constexpr double kFirstScreenBudgetMs = 150;
constexpr double kStepBudgetMs = 1;
constexpr double kMemoryBudget = 1.2;

// The editor benchmarks' four files, then beside them 100 MB of empty lines
// and 100 MB in one line.
struct ViewerFile {
    std::string label;
    std::string path;
};

const std::vector<ViewerFile>& ViewerFiles() {
    static const std::vector<ViewerFile> files = [] {
        std::vector<ViewerFile> list;
        for (const bench::BenchFile& file : bench::Files().files())
            list.push_back({file.label, file.path});
        const std::string empty = bench::Files().dir() + "/empty-lines.txt";
        if (std::FILE* out = std::fopen(empty.c_str(), "wb")) {
            const std::string block(size_t(1) << 20, '\n');
            for (size_t written = 0; written < bench::kBenchFileBytes; written += block.size())
                std::fwrite(block.data(), 1, block.size(), out);
            std::fclose(out);
        }
        list.push_back({"empty-lines", empty});
        const std::string one = bench::Files().dir() + "/one-line.txt";
        if (std::FILE* out = std::fopen(one.c_str(), "wb")) {
            std::string block;
            for (int i = 0; block.size() < (size_t(1) << 20); ++i)
                block += "mot " + std::to_string(i % 1000) + (i % 9 == 0 ? "\t" : " ");
            for (size_t written = 0; written < bench::kBenchFileBytes; written += block.size())
                std::fwrite(block.data(), 1, block.size(), out);
            std::fclose(out);
        }
        list.push_back({"one-line", one});
        return list;
    }();
    return files;
}

// An application on the scripted console with the viewer of `path` in front.
struct Session : bench::ViewerSession {
    // `indexed`: the whole index made before the timing starts (the first
    // screen's figure wants none of it).
    explicit Session(const std::string& path, bool indexed = true) {
        open(path);
        if (indexed) window->viewer->finishIndex();
    }
};

void BM_ViewerFirstScreen(benchmark::State& state) {
    const ViewerFile& file = ViewerFiles()[size_t(state.range(0))];
    state.SetLabel(file.label);
    Session session(file.path, false);
    for (auto _ : state) {
        session.close();
        session.open(file.path);
    }
    state.counters["lines"] = double(session.window->viewer->limit().y);
    state.counters["budget_ms"] = kFirstScreenBudgetMs;
}
BENCHMARK(BM_ViewerFirstScreen)->DenseRange(0, 5)->Iterations(5)->Unit(benchmark::kMillisecond);

// Down (a line), PgDn (a page), Ctrl+PgDn (to the last line), End (to the
// right end of the longest line), Left (a column, from the right end).
void BM_ViewerScrollStep(benchmark::State& state) {
    const ViewerFile& file = ViewerFiles()[size_t(state.range(0))];
    const auto key = uint16_t(state.range(1));
    state.SetLabel(file.label);
    Session session(file.path);
    TextViewer& viewer = *session.window->viewer;
    for (auto _ : state) {
        state.PauseTiming();
        // From the top or near it, so that every key moves.
        if (key == kb::Left) {
            if (viewer.delta().x == 0) session.press(kb::End);
        } else if (key == kb::CtrlPgDn || key == kb::End ||
                   viewer.delta().y + 2 * uint64_t(viewer.size.y) >= viewer.limit().y) {
            viewer.scrollTo(0, 0);
            session.app.refresh();
        }
        state.ResumeTiming();
        session.press(key);
    }
    state.counters["top_line"] = double(viewer.delta().y);
    state.counters["flushed_bytes"] = double(session.console.lastFlush);
    state.counters["budget_ms"] = kStepBudgetMs;
}
BENCHMARK(BM_ViewerScrollStep)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {kb::Down, kb::PgDn, kb::CtrlPgDn, kb::End, kb::Left}})
    ->ArgNames({"file", "key"})
    ->Unit(benchmark::kMicrosecond);

int RunSession(const char* path) {
    Session session(path);
    session.press(kb::CtrlPgDn);
    session.press(kb::End);
    session.press(kb::CtrlPgUp);
    return session.window->viewer->loaded ? 0 : 1;
}

// In a program of its own, so that only the viewer's memory counts.
void BM_ViewerPeakMemory(benchmark::State& state) {
    const ViewerFile& file = ViewerFiles()[size_t(state.range(0))];
    state.SetLabel(file.label);
    double ratio = 0;
    for (auto _ : state) {
        const double peak = bench::SessionPeakBytes("text_viewer_bench", file.path);
        if (peak < 0) state.SkipWithError("session failed");
        ratio = peak / double(bench::kBenchFileBytes);
    }
    state.counters["peak/file"] = ratio;
    state.counters["budget"] = kMemoryBudget;
}
BENCHMARK(BM_ViewerPeakMemory)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    return vx::bench::MainWithSessions(argc, argv, vx::RunSession);
}
