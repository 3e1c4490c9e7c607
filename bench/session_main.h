// The main of a benchmark that measures a session's peak memory in a child
// of its own: run as `--session PATH`, the program is that child.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace vx::bench {

template <class RunSession>
int MainWithSessions(int argc, char** argv, RunSession runSession) {
    if (argc == 3 && std::string(argv[1]) == "--session") return runSession(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vx::bench
