// PICKLIST over a large data file: 1,000,000 records whose VILLE field takes
// 100,000 distinct values, read, gathered once each and sorted, then given
// to the list the dialog shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "cmddialogs/pick_list.h"
#include "cmddialogs/pick_list_views.h"

namespace {

// Builds one data file of a million fixed-length records, then times reading the distinct values
// of a field and building the list view over them. The file is written before the timed loop and
// removed after it, so neither counts. The number of values gathered is reported as a counter.
constexpr int kRecords = 1000000;
constexpr int kDistinct = 100000;

std::string WriteLargeFile() {
    const std::string path = std::string(VX_BINARY_DIR) + "/pick_list_bench.REC";
    std::ofstream out(path, std::ios::binary);
    out << "2\r\n_VILLE      1 2 14 20 2 1 20 15 Ville :\r\n"
        << "_AGE        1 3 14 20 3 2 3 15 Age :\r\n";
    // A record is 26 bytes: 20 of city, 3 of age, a blank, CR and LF. The replacements below must
    // keep that length.
    std::string record(26, ' ');
    record[23] = ' ';
    record[24] = '\r';
    record[25] = '\n';
    for (int k = 0; k < kRecords; ++k) {
        // 7919 and 100,000 share no factor, so every 100,000 records hold each city once, out of
        // order: k = 1 gives 7919, k = 13 gives 2947. The product outgrows 32 bits.
        std::string city = "Ville " + std::to_string((uint64_t(k) * 7919) % kDistinct);
        city.resize(20, ' ');
        record.replace(0, 20, city);
        record.replace(20, 3, std::to_string(100 + k % 900));
        out << record;
    }
    return path;
}

void BM_PickListOpensLargeFile(benchmark::State& state) {
    const std::string path = WriteLargeFile();
    const vx::PickListLine line = vx::ReadPickListLine("PICKLIST big.rec VILLE", {});
    std::size_t values = 0;
    for (auto _ : state) {
        vx::PickValuesRead read = vx::ReadPickValues(line, path);
        // Counted before the values are moved into the list.
        values = read.values.values.size();
        vx::PickValueList list(vx::Rect(0, 0, 20, 11), nullptr, std::move(read.values.values));
        benchmark::DoNotOptimize(list.range);
    }
    state.counters["values"] = double(values);
    std::remove(path.c_str());
}
BENCHMARK(BM_PickListOpensLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
