// Compiling a large menu file: 10,000 items in 100 popups, with command
// blocks for the user identifiers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "menulang/menu_compiler.h"

namespace {

// Measures the menu compiler alone: the host has a fixed extent, enables every command and ignores
// the menu bar and command blocks it is given, and the reporter drops its diagnostics.
// GenerateMenuFile builds the same text for both benchmarks, one compiling it from memory, the
// other from a file. Each turn starts with empty tables.
class BenchHost : public vx::MenuCompilerHost {
  public:
    vx::Rect Extent() const override { return {0, 0, 80, 25}; }
    bool IsCommandEnabled(uint16_t) const override { return true; }
    void InstallMenuBar(vx::MenuDefinition&) override {}
    void RunCommandBlock(const vx::CommandBlock&) override {}
};

class BenchReporter : public vx::MenuDiagnostics {
  public:
    void Report(const vx::MenuDiagnostic&) override {}
};

constexpr int kPopups = 100, kItemsPerPopup = 100;

std::string GenerateMenuFile() {
    std::string text = "* generated\n";
    // Defines CMD0 to CMD999, the range that n % 1000 below picks from; the two must change
    // together.
    for (int i = 0; i < 1000; ++i) {
        text += "CMD" + std::to_string(i) + " BEGIN\n  echo run " + std::to_string(i) +
                "\n  DIALOG \"Nom:\"\nEND\n";
    }
    text += "Main MENU\nBEGIN\n";
    for (int p = 0; p < kPopups; ++p) {
        text += "  POPUP \"&Groupe " + std::to_string(p) + "\"\n  BEGIN\n";
        for (int i = 0; i < kItemsPerPopup; ++i) {
            // Numbers the items across all popups: popup 23, item 41 is 2341, with key F1 and
            // block CMD341.
            const int n = p * kItemsPerPopup + i;
            // Of each ten items one is a separator, one names IDCALC and eight name a CMD block.
            // Numbers ending in 5 or 9 never reach the last branch, so 200 of the blocks are
            // compiled without an item that uses them.
            if (n % 10 == 9) {
                text += "    MENUITEM SEPARATOR \"Partie " + std::to_string(n) + "\"\n";
            } else if (n % 10 == 5) {
                text += "    MENUITEM \"~C~alculette^Alt-F2\", IDCALC\n";
            } else {
                text += "    MENUITEM \"&Commande " + std::to_string(n) + "^F" +
                        std::to_string(n % 10) + "\", CMD" + std::to_string(n % 1000) + "\n";
            }
        }
        text += "  END\n";
    }
    return text + "END\n";
}

void BM_CompileMenuText10000Items(benchmark::State& state) {
    const std::string text = GenerateMenuFile();
    for (auto _ : state) {
        BenchHost host;
        BenchReporter reporter;
        vx::MenuTables tables;
        vx::CompileMenuText(text, host, reporter, tables);
        benchmark::DoNotOptimize(tables.commands.Size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CompileMenuText10000Items)->Unit(benchmark::kMillisecond);

// The same from a file on disk, reading and code-page detection included.
void BM_CompileMenuFile10000Items(benchmark::State& state) {
    const std::string path = "menu_bench_10000.mnu";
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the first turn reads it.
    std::ofstream(path, std::ios::binary) << GenerateMenuFile();
    for (auto _ : state) {
        BenchHost host;
        BenchReporter reporter;
        vx::MenuTables tables;
        if (vx::CompileMenuFile(vx::HostPath(path), host, reporter, tables) != 0)
            state.SkipWithError("no file");
        benchmark::DoNotOptimize(tables.commands.Size());
    }
    // Only after the loop, since every turn opens the file again.
    std::remove(path.c_str());
}
BENCHMARK(BM_CompileMenuFile10000Items)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
