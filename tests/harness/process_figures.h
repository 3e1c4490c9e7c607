// Figures the kernel keeps about a process, read from /proc, for checks that
// a program sleeps when idle and writes only what it must.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace vx::test {

// The number on the line of /proc/<pid>/<file> that starts with `key`; -1
// when the file or the line is missing.
inline long ProcFigure(pid_t pid, const std::string& file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Times the process went to sleep of its own accord.
inline long Wakeups(pid_t pid) {
    return ProcFigure(pid, "status", "voluntary_ctxt_switches:");
}

// Write system calls the process made.
inline long Writes(pid_t pid) {
    return ProcFigure(pid, "io", "syscw:");
}

}  // namespace vx::test
