// PICKLIST over a large data file: 1,000,000 records whose VILLE field takes
// 100,000 or 1,000,000 distinct values, read, gathered once each and
// sorted, then given to the list the dialog shows; beside it, in the same
// run, the pipeline a shell user would write for the same list
// (`awk | sort -fu`, C locale). The memory figure is what a process that
// builds the list adds to its resident size, over the bytes of the
// distinct values themselves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cmddialogs/pick_list.h"
#include "cmddialogs/pick_list_views.h"
#include "harness/process_figures.h"
#include "session_main.h"

namespace {

constexpr int kRecords = 1000000;

std::string FileFor(int distinct) {
    return std::string(VX_BINARY_DIR) + "/pick_list_bench_" + std::to_string(distinct) + ".REC";
}

// The distinct values' own bytes, for the memory figure.
uint64_t WriteLargeFile(int distinct) {
    std::ofstream out(FileFor(distinct), std::ios::binary);
    out << "2\r\n_VILLE      1 2 14 20 2 1 20 15 Ville :\r\n"
        << "_AGE        1 3 14 20 3 2 3 15 Age :\r\n";
    std::string record(26, ' ');
    record[24] = '\r';
    record[25] = '\n';
    uint64_t valueBytes = 0;
    for (int k = 0; k < kRecords; ++k) {
        std::string city = "Ville " + std::to_string((uint64_t(k) * 7919) % uint64_t(distinct));
        if (k < distinct) valueBytes += city.size();
        city.resize(20, ' ');
        record.replace(0, 20, city);
        record.replace(20, 3, std::to_string(100 + k % 900));
        out << record;
    }
    return valueBytes;
}

const vx::PickListLine& Line() {
    static const vx::PickListLine line = vx::ReadPickListLine("PICKLIST big.rec VILLE", {});
    return line;
}

std::size_t BuildList(const std::string& path) {
    vx::PickValuesRead read = vx::ReadPickValues(Line(), path);
    const std::size_t values = read.values.values->size();
    vx::PickValueList list(vx::Rect(0, 0, 20, 11), nullptr, read.values.values);
    benchmark::DoNotOptimize(list.range);
    return values;
}

void BM_PickListOpensLargeFile(benchmark::State& state) {
    const int distinct = int(state.range(0));
    const uint64_t valueBytes = WriteLargeFile(distinct);
    const std::string path = FileFor(distinct);
    std::size_t values = 0;
    for (auto _ : state) values = BuildList(path);
    state.counters["values"] = double(values);
    const double added = vx::bench::SessionPeakBytes("pick_list_bench", path);
    state.counters["added/values"] = added < 0 ? -1 : added / double(valueBytes);
}

void BM_SortPipeline(benchmark::State& state) {
    const int distinct = int(state.range(0));
    WriteLargeFile(distinct);
    const std::string command = "LC_ALL=C awk 'NR > 3 { print substr($0, 1, 20) }' '" +
                                FileFor(distinct) + "' | LC_ALL=C sort -fu > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the pipeline failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The session child: what building the list adds to the resident size.
int RunSession(const char* path) {
    const long before = vx::test::ProcFigure(::getpid(), "status", "VmRSS:");
    BuildList(path);
    std::printf("%ld\n", vx::test::ProcFigure(::getpid(), "status", "VmHWM:") - before);
    std::fflush(stdout);
    std::_Exit(0);
}

BENCHMARK(BM_PickListOpensLargeFile)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SortPipeline)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const int status = vx::bench::MainWithSessions(argc, argv, RunSession);
    for (int distinct : {100000, 1000000}) std::remove(FileFor(distinct).c_str());
    return status;
}
