// A file of 5,000,000 empty lines on a pseudo-terminal, in one run beside
// `vim -u NONE -n -R` and mcedit: the time to the first screen, and twenty
// PgUp near the end, from the keys to the screen that shows the line they
// lead to. Every program is read through the same terminal emulator.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "pty_first_screen.h"

namespace vx {
namespace {

constexpr long kLines = 5000000;

class EmptyLinesFile {
  public:
    EmptyLinesFile() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx-short-lines-XXXXXX";
        if (::mkdtemp(templ.data()) == nullptr) return;
        dir_ = templ;
        if (std::FILE* out = std::fopen(path().c_str(), "wb")) {
            const std::string block(1 << 20, '\n');
            for (long left = kLines; left > 0; left -= long(block.size()))
                std::fwrite(block.data(), 1, size_t(std::min<long>(left, long(block.size()))), out);
            std::fclose(out);
        }
    }
    ~EmptyLinesFile() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& dir() const { return dir_; }
    std::string name() const { return "empty.txt"; }
    std::string path() const { return dir_ + "/" + name(); }

  private:
    std::string dir_;
};

const EmptyLinesFile& File() {
    static const EmptyLinesFile file;
    return file;
}

// How each program is started and read: what its first screen shows, the
// key that goes to the end, and where its status shows the cursor's line.
struct Peer {
    const char* label;
    std::vector<std::string> argv;
    std::string firstScreen;
    std::string toEnd;
    std::regex line;
};

const std::vector<Peer>& Peers() {
    static const std::vector<Peer> peers = {
        {"velkorix",
         {VX_BINARY_DIR "/editor-view", File().name()},
         " 1:1 ",
         "\x1b[6;5~",
         std::regex(" ([0-9]+):1 ")},
        {"vim",
         {"/usr/bin/vim", "-u", "NONE", "-n", "-R", "-c", "set ruler", File().name()},
         "5000000 lines",
         "G",
         std::regex("([0-9]+),0-1")},
        {"mcedit",
         {"/usr/bin/mcedit", File().name()},
         "1/5000001",
         "\x1b[1;5F",
         std::regex("([0-9]+)/5000001")},
    };
    return peers;
}

std::unique_ptr<test::PtySession> Start(const Peer& peer, benchmark::State& state) {
    if (!std::filesystem::exists(peer.argv[0])) {
        state.SkipWithError("not installed");
        return nullptr;
    }
    test::PtyOptions options;
    options.workingDirectory = File().dir();
    std::string error;
    auto session = test::PtySession::Start(peer.argv, options, &error);
    if (!session) state.SkipWithError(error.c_str());
    return session;
}

long ShownLine(const test::PtySession& session, const Peer& peer) {
    std::smatch match;
    const std::string screen = session.screenText();
    return std::regex_search(screen, match, peer.line) ? std::stol(match[1]) : -1;
}

void BM_FirstScreen(benchmark::State& state) {
    const Peer& peer = Peers()[size_t(state.range(0))];
    state.SetLabel(peer.label);
    bench::TimeFirstScreens(state, peer.argv, File().dir(), peer.firstScreen);
}
BENCHMARK(BM_FirstScreen)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_TwentyPgUpNearTheEnd(benchmark::State& state) {
    const Peer& peer = Peers()[size_t(state.range(0))];
    state.SetLabel(peer.label);
    auto session = Start(peer, state);
    if (!session) return;
    const auto goToEnd = [&] {
        session->type(peer.toEnd);
        return session->waitUntil([&] { return ShownLine(*session, peer) >= kLines; }, 20000);
    };
    std::string pgUps;
    for (int k = 0; k < 20; ++k) pgUps += "\x1b[5~";
    if (!session->waitForText(peer.firstScreen, 20000) || !goToEnd()) {
        state.SkipWithError("never reached the end");
        return;
    }
    // Where twenty PgUp lead, learnt once the screen has settled.
    session->type(pgUps);
    session->waitUntil([] { return false; }, 1500);
    const long target = ShownLine(*session, peer);
    for (auto _ : state) {
        if (!goToEnd()) {
            state.SkipWithError("never went back to the end");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        session->type(pgUps);
        if (!session->waitUntil([&] { return ShownLine(*session, peer) == target; }, 5000)) {
            state.SkipWithError("the twentieth page never showed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["line"] = double(target);
}
BENCHMARK(BM_TwentyPgUpNearTheEnd)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
