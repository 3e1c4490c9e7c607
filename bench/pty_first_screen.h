// The time from starting a program on a pseudo-terminal to the first screen
// that shows a mark, read through the tests' terminal emulator: one measure
// for the shell's programs and their peers alike.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pty_session.h"

namespace vx::bench {

// Seconds, or -1 (said on standard error) when the mark never showed.
inline double SecondsToFirstScreen(const std::vector<std::string>& argv,
                                   const std::string& directory, std::string_view mark) {
    test::PtyOptions options;
    options.workingDirectory = directory;
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto session = test::PtySession::Start(argv, options, &error);
    if (!session) {
        std::fprintf(stderr, "%s: %s\n", argv[0].c_str(), error.c_str());
        return -1;
    }
    if (!session->waitForText(mark, 20000)) {
        std::fprintf(stderr, "%s shows:\n%s\n", argv[0].c_str(), session->screenText().c_str());
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration one start of `argv` (a path first); skipped when the
// program is not installed.
inline void TimeFirstScreens(benchmark::State& state, const std::vector<std::string>& argv,
                             const std::string& directory, std::string_view mark) {
    if (!std::filesystem::exists(argv[0])) {
        state.SkipWithError("not installed");
        return;
    }
    for (auto _ : state) {
        const double seconds = SecondsToFirstScreen(argv, directory, mark);
        if (seconds < 0) {
            state.SkipWithError("the first screen never showed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace vx::bench
