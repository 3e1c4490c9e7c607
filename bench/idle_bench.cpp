// The shell at rest, side by side with `dialog --menu` on the same kind of
// pseudo-terminal (80 x 25): the time from start to the settled first frame,
// the writes it took, and the wake-ups per second while nobody types, with a
// clock with seconds, a clock without (NOSEC), no clock, and no clock with
// the viewer following a file that nobody writes (then how soon a line
// written to it shows). A plain main,
// run by hand:
//
//   build/idle_bench [runs] [velkorix]     (defaults: 15, the build's shell)
//
// Each figure is the median (and range) of the runs. Start-up runs one
// program at a time; the idle runs keep the four programs up together.
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/process_figures.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace {

using vx::test::PtySession;
using vx::test::Wakeups;
using vx::test::Writes;

constexpr int kColumns = 80, kRows = 25;
constexpr int kQuietMs = 400;      // no change for this long: the screen has settled
constexpr int kIdleWarmMs = 1000;  // before counting wake-ups
constexpr int kIdleMs = 5000;      // counted for this long
constexpr int kClockColumns = 9;   // the clock's cells are left out of "settled"

int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Program {
    std::string label;
    std::vector<std::string> argv;
    std::string directory;  // where it runs (the shell writes its .CFG there)
};

// What a terminal shows after `bytes`, cell by cell, the clock's cells left
// out: the text and the pen of every other cell.
class ReplayScreen {
  public:
    ReplayScreen() : term_(vterm_new(kRows, kColumns)) {
        vterm_set_utf8(term_, 1);
        screen_ = vterm_obtain_screen(term_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~ReplayScreen() { vterm_free(term_); }
    ReplayScreen(const ReplayScreen&) = delete;
    ReplayScreen& operator=(const ReplayScreen&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(term_, bytes.data(), bytes.size()); }
    std::vector<uint32_t> cells() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                if (y == 0 && x >= kColumns - kClockColumns) continue;
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
                out.push_back(cell.chars[0]);
                out.push_back(uint32_t(cell.attrs.reverse) << 16 | uint32_t(cell.attrs.bold) << 17 |
                              (VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : 0x1FF) |
                              (VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : 0x1FF)
                                  << 20);
            }
        }
        return out;
    }

  private:
    VTerm* term_;
    VTermScreen* screen_;
};

std::unique_ptr<PtySession> Start(const Program& program) {
    vx::test::PtyOptions options;
    options.columns = kColumns;
    options.rows = kRows;
    options.workingDirectory = program.directory;
    std::string error;
    std::unique_ptr<PtySession> session = PtySession::Start(program.argv, options, &error);
    if (!session)
        std::fprintf(stderr, "idle_bench: %s: %s\n", program.label.c_str(), error.c_str());
    return session;
}

struct StartFigures {
    double settledMs = 0;
    long writes = 0;
};

// From just before the fork to the arrival of the output after which the
// screen (clock aside) stays as it is. The output is read as it comes, with
// the time of each read; the screens are worked out afterwards, so that
// doing so delays no read.
std::optional<StartFigures> MeasureStart(const Program& program) {
    const int64_t start = NowUs();
    std::unique_ptr<PtySession> session = Start(program);
    if (!session) return std::nullopt;
    struct Read {
        int64_t at;
        size_t end;  // output size after it
        long writes;
    };
    std::vector<Read> reads;
    for (int64_t last = NowUs();
         NowUs() - last < kQuietMs * 1000 && NowUs() - start < 10'000'000;) {
        if (!session->pump(5)) break;
        if (session->output().size() == (reads.empty() ? 0 : reads.back().end)) continue;
        last = NowUs();
        reads.push_back({last, session->output().size(), Writes(session->pid())});
    }
    ReplayScreen screen;
    std::vector<uint32_t> shown = screen.cells();
    std::optional<StartFigures> settled;
    size_t from = 0;
    for (const Read& read : reads) {
        screen.feed(std::string_view(session->output()).substr(from, read.end - from));
        from = read.end;
        std::vector<uint32_t> cells = screen.cells();
        if (cells == shown) continue;
        shown = std::move(cells);
        settled = StartFigures{double(read.at - start) / 1000.0, read.writes};
    }
    return settled;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const std::string& label, const std::vector<double>& values, const char* unit) {
    if (values.empty()) {
        std::printf("  %-34s  no figures\n", label.c_str());
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-34s %9.2f %-10s (%.2f - %.2f)\n", label.c_str(), Median(values), unit, *low,
                *high);
}

Program ShellWith(const std::string& shell, const vx::testing::TempDir& dir,
                  const std::string& label, const std::string& clockEntry) {
    const std::string directory = dir / label;
    std::filesystem::create_directory(directory);
    std::ofstream(directory + "/BENCH.MNU") << "IDLISTE BEGIN\nls\nEND\n"
                                               "Principal MENU\nBEGIN\n"
                                               "  POPUP \"&Programmes\"\n  BEGIN\n"
                                               "    MENUITEM \"&Liste des fichiers\", IDLISTE\n"
                                               "  END\n  MENUF\nEND\n"
                                               "STRINGTABLE\nBEGIN\n"
                                               "  IDLISTE \"Affiche la liste des fichiers\"\n  "
                                            << clockEntry << "\nEND\n";
    return {"velkorix, " + label, {shell, "BENCH.MNU"}, directory};
}

struct FollowFigures {
    double wakeupsPerSecond = 0;
    double lineShownMs = 0;  // from the write of a line to its arrival on the screen
};

// The shell with a viewer following an unchanging file (F), no clock: its
// wake-ups per second once settled, then how soon a line written shows; or
// nullopt when the viewer never showed.
std::optional<FollowFigures> MeasureFollowing(const std::string& shell,
                                              const vx::testing::TempDir& dir) {
    const std::string directory = dir / "following";
    std::filesystem::create_directories(directory);
    {
        std::ofstream journal(directory + "/journal.txt");
        for (int i = 1; i <= 30; ++i) journal << "ligne " << i << "\n";
    }
    std::ofstream(directory + "/BENCH.MNU") << "IDVOIR BEGIN\nVIEW journal.txt /NOEDIT\nEND\n"
                                               "Principal MENU\nBEGIN\n"
                                               "  POPUP \"&Programmes\"\n  BEGIN\n"
                                               "    MENUITEM \"&Voir le journal\", IDVOIR\n"
                                               "  END\nEND\n";
    std::unique_ptr<PtySession> session =
        Start({"velkorix, following", {shell, "BENCH.MNU"}, directory});
    if (!session || !session->waitForText("Programmes", 5000)) return std::nullopt;
    session->type("\r");
    if (!session->waitForText("Voir le journal", 5000)) return std::nullopt;
    session->type("v");
    if (!session->waitForText("ligne 1 ", 5000)) return std::nullopt;
    session->type("F");
    if (!session->waitUntil(
            [&] { return session->row(kRows - 3).find("ligne 30") != std::string::npos; }, 5000))
        return std::nullopt;
    for (const int64_t end = NowUs() + int64_t(kIdleWarmMs) * 1000; NowUs() < end;)
        session->pump(10);
    const long before = Wakeups(session->pid());
    for (const int64_t end = NowUs() + int64_t(kIdleMs) * 1000; NowUs() < end;) session->pump(10);
    const long after = Wakeups(session->pid());
    if (before < 0 || after < 0) return std::nullopt;
    FollowFigures figures;
    figures.wakeupsPerSecond = double(after - before) * 1000.0 / kIdleMs;
    const int64_t written = NowUs();
    std::ofstream(directory + "/journal.txt", std::ios::app) << "ligne 31\n";
    if (!session->waitUntil(
            [&] { return session->row(kRows - 3).find("ligne 31") != std::string::npos; }, 5000))
        return std::nullopt;
    figures.lineShownMs = double(NowUs() - written) / 1000.0;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string shell = argc > 2 ? argv[2] : std::string(VX_BINARY_DIR) + "/velkorix";
    const char* dialog = "/usr/bin/dialog";
    if (access(shell.c_str(), X_OK) != 0 || access(dialog, X_OK) != 0) {
        std::fprintf(stderr, "idle_bench: needs %s and %s\n", shell.c_str(), dialog);
        return 1;
    }
    const vx::testing::TempDir dir;
    const std::vector<Program> programs = {
        ShellWith(shell, dir, "clock hh:mm:ss", "/CLOCK"),
        ShellWith(shell, dir, "clock hh:mm (NOSEC)", "/CLOCK/NOSEC"),
        ShellWith(shell, dir, "no clock", ""),
        {"dialog --menu",
         {dialog, "--menu", "Choisissez", "0", "0", "0", "1", "Liste des fichiers", "2",
          "Date du jour", "3", "Quitter"},
         dir.path()},
    };

    std::vector<std::vector<double>> settled(programs.size()), writes(programs.size()),
        wakeups(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < programs.size(); ++i) {
            if (const std::optional<StartFigures> f = MeasureStart(programs[i])) {
                settled[i].push_back(f->settledMs);
                writes[i].push_back(double(f->writes));
            }
        }
    }
    for (int run = 0; run < runs; ++run) {
        std::vector<std::unique_ptr<PtySession>> sessions;
        for (const Program& program : programs) sessions.push_back(Start(program));
        const auto pumpFor = [&sessions](int ms) {
            for (const int64_t end = NowUs() + int64_t(ms) * 1000; NowUs() < end;)
                for (auto& s : sessions)
                    if (s) s->pump(10);
        };
        pumpFor(kIdleWarmMs);
        std::vector<long> before;
        for (auto& s : sessions) before.push_back(s ? Wakeups(s->pid()) : -1);
        pumpFor(kIdleMs);
        for (size_t i = 0; i < sessions.size(); ++i) {
            const long after = sessions[i] ? Wakeups(sessions[i]->pid()) : -1;
            if (before[i] >= 0 && after >= 0)
                wakeups[i].push_back(double(after - before[i]) * 1000.0 / kIdleMs);
        }
    }

    std::vector<double> following, lineShown;
    for (int run = 0; run < runs; ++run) {
        if (const std::optional<FollowFigures> f = MeasureFollowing(shell, dir)) {
            following.push_back(f->wakeupsPerSecond);
            lineShown.push_back(f->lineShownMs);
        }
    }

    std::printf("idle_bench: %s, %d runs, %d x %d, median (min - max)\n", shell.c_str(), runs,
                kColumns, kRows);
    std::printf("start to the settled first frame:\n");
    for (size_t i = 0; i < programs.size(); ++i) PrintRow(programs[i].label, settled[i], "ms");
    std::printf("write calls up to it:\n");
    for (size_t i = 0; i < programs.size(); ++i) PrintRow(programs[i].label, writes[i], "writes");
    std::printf("wake-ups over %d idle seconds (voluntary context switches):\n", kIdleMs / 1000);
    for (size_t i = 0; i < programs.size(); ++i) PrintRow(programs[i].label, wakeups[i], "/s");
    PrintRow("velkorix, no clock, following (F)", following, "/s");
    std::printf("following: from a line written to the frame that shows it:\n");
    PrintRow("velkorix, no clock, following (F)", lineShown, "ms");
    const double dialogMs = Median(settled.back());
    if (dialogMs > 0) {
        std::printf("settled frame, velkorix / dialog:\n");
        for (size_t i = 0; i + 1 < programs.size(); ++i)
            std::printf("  %-34s %9.2f\n", programs[i].label.c_str(),
                        Median(settled[i]) / dialogMs);
    }
    return 0;
}
