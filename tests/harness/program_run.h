// Runs a program of the suite as a child, in a new session (so without a
// controlling terminal), and collects its output and exit status.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace vx::testing {

struct ProgramRun {
    std::string program;
    std::vector<std::string> args;                                 // after argv[0]
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
    std::string directory;
    // When set: this file, opened in the child, is its
    // descriptor `passedAs` (as the shell hands velkorix-cmd its batch).
    std::string passedFile;
    int passedAs = -1;
};

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out;
    std::string err;
};

inline ProgramResult RunProgram(const ProgramRun& run) {
    int out[2];
    int err[2];
    if (pipe(out) != 0) return {};
    if (pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) _exit(99);
        if (!run.passedFile.empty()) {
            const int fd = open(run.passedFile.c_str(), O_RDONLY);
            if (fd < 0 || (fd != run.passedAs && dup2(fd, run.passedAs) < 0)) _exit(97);
            if (fd != run.passedAs) close(fd);
        }
        for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
        for (const std::string& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(run.program.c_str(), argv.data());
        _exit(98);
    }
    close(out[1]);
    close(err[1]);
    ProgramResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, size_t(got));
                continue;
            }
            close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vx::testing
