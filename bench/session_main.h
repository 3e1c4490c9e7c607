// The main of a benchmark that measures a session's peak memory in a child
// of its own: run as `--session PATH`, the program is that child, and it
// prints its own high-water mark (VmHWM, in KiB). The child's rusage would
// not do: across fork and exec it keeps the pages the benchmark had.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/process_figures.h"

namespace vx::bench {

template <class RunSession>
int MainWithSessions(int argc, char** argv, RunSession runSession) {
    if (argc == 3 && std::string(argv[1]) == "--session") {
        const int status = runSession(argv[2]);
        if (status == 0) std::printf("%ld\n", test::ProcFigure(::getpid(), "status", "VmHWM:"));
        return status;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs this program again as a session on `path`; its peak resident size
// in bytes, or -1 when the session failed.
inline double SessionPeakBytes(const char* programName, const std::string& path) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::execl("/proc/self/exe", programName, "--session", path.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string report;
    char piece[64];
    for (ssize_t got; (got = ::read(out[0], piece, sizeof piece)) > 0;)
        report.append(piece, size_t(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) return -1;
    return std::strtod(report.c_str(), nullptr) * 1024.0;
}

}  // namespace vx::bench
