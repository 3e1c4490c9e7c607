// Runs a script as a hostile batch would need it run to do harm, and tells
// whether a value ran: the real /bin/sh (or a program that ends in it) with
// an empty environment but what the caller gives and a PATH holding only a
// sentinel program, which records every call. The run happens in a scratch
// directory, as uid 65534 when we are root, with bounds on time, file size
// and processes, so that generated redirections cannot write elsewhere.
// Header only: the fuzz targets use it too.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vx::testing {

// The only program on PATH; nothing a test writes names it, so any call
// of it is a value that ran.
inline constexpr char kSentinelProgram[] = "vx-sentinel";

struct SentinelResult {
    int status = -1;    // the exit status; -1 when it did not exit (killed at the time bound)
    std::string calls;  // one line per call of the sentinel: its arguments
    std::string out;
    std::string err;
};

class SentinelShell {
  public:
    SentinelShell() {
        // Not under TMPDIR, which uid 65534 may not be able to enter.
        std::string pattern = "/tmp/vx-sentinel-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        std::error_code ignored;
        // Not writable by the run's user: `cd ..` leads nowhere it can write.
        std::filesystem::permissions(root_, std::filesystem::perms(0755), ignored);
        std::filesystem::create_directory(root_ + "/bin", ignored);
        std::filesystem::create_directory(root_ + "/work", ignored);
        std::ofstream(root_ + "/calls", std::ios::binary).flush();
        const std::string sentinel = root_ + "/bin/" + kSentinelProgram;
        std::ofstream(sentinel, std::ios::binary)
            << "#!/bin/sh\n{ printf 'call'; for a do printf ' [%s]' \"$a\"; done; echo; } >>'"
            << root_ << "/calls'\n";
        ::chmod(sentinel.c_str(), 0755);
        ::chmod((root_ + "/bin").c_str(), 0755);
        ::chmod((root_ + "/calls").c_str(), 0600);
        if (::geteuid() == 0 && (::chown(work().c_str(), kNobody, kNobody) != 0 ||
                                 ::chown((root_ + "/calls").c_str(), kNobody, kNobody) != 0)) {
            std::filesystem::remove_all(root_, ignored);
            root_.clear();
        }
    }
    ~SentinelShell() {
        if (root_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SentinelShell(const SentinelShell&) = delete;
    SentinelShell& operator=(const SentinelShell&) = delete;

    bool ok() const { return !root_.empty(); }
    // The run's current directory; the caller may put files there.
    std::string work() const { return root_ + "/work"; }

    // Empties the work directory but for these empty files.
    void ResetWork(const std::vector<std::string>& files) const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(work(), ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
        for (const std::string& name : files) std::ofstream(work() + "/" + name).flush();
    }

    // Writes `script` beside the work directory and runs it as velkorix-cmd
    // runs its translation: `/bin/sh -c '. FILE' NAME`.
    SentinelResult RunScript(
        const std::string& script, const std::string& name,
        const std::vector<std::pair<std::string, std::string>>& environment = {}) const {
        const std::string file = root_ + "/script";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
        ::chmod(file.c_str(), 0644);
        return Run("/bin/sh", {"-c", ". '" + file + "'", name}, environment);
    }

    // Runs `program` with exactly `environment` and PATH, standard input
    // from /dev/null.
    SentinelResult Run(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& environment) const {
        SentinelResult result;
        std::ofstream(root_ + "/calls", std::ios::binary | std::ios::trunc).flush();
        std::vector<std::string> strings{"PATH=" + root_ + "/bin"};
        for (const auto& [name, value] : environment) strings.push_back(name + "=" + value);
        std::vector<char*> env;
        for (std::string& s : strings) env.push_back(s.data());
        env.push_back(nullptr);
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : words) argv.push_back(s.data());
        argv.push_back(nullptr);
        const std::string directory = work();
        const std::string output = root_ + "/out";
        const std::string errors = root_ + "/err";
        const pid_t child = ::fork();
        if (child < 0) return result;
        if (child == 0) {
            ::setpgid(0, 0);
            const int null = ::open("/dev/null", O_RDWR);
            const int written = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int failed = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (null < 0 || written < 0 || failed < 0) ::_exit(96);
            ::dup2(null, STDIN_FILENO);
            ::dup2(written, STDOUT_FILENO);
            ::dup2(failed, STDERR_FILENO);
            const rlimit seconds{2, 2};
            const rlimit bytes{1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_CPU, &seconds);
            ::setrlimit(RLIMIT_FSIZE, &bytes);
            if (::geteuid() == 0) {
                const rlimit processes{64, 64};
                ::setrlimit(RLIMIT_NPROC, &processes);
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(kNobody) != 0) {
                    ::_exit(97);
                }
            }
            if (::chdir(directory.c_str()) != 0) ::_exit(99);
            ::execve(program.c_str(), argv.data(), env.data());
            ::_exit(98);
        }
        result.status = WaitBounded(child);
        ::kill(-child, SIGKILL);  // background jobs of the script
        result.calls = ReadFile(root_ + "/calls");
        result.out = ReadFile(output);
        result.err = ReadFile(errors);
        return result;
    }

  private:
    static constexpr uid_t kNobody = 65534;

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The child's exit status, or -1 when it had to be killed after 3 s.
    static int WaitBounded(pid_t child) {
        const int watch = int(::syscall(SYS_pidfd_open, child, 0));
        if (watch >= 0) {
            pollfd ended{watch, POLLIN, 0};
            if (::poll(&ended, 1, 3000) == 0) ::kill(-child, SIGKILL);
            ::close(watch);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string root_;
};

}  // namespace vx::testing
