// The editor engine on 100 MB texts (bench/editor_bench_files.h): opening,
// searching for a text that is not there, key event to flushed frame in
// the middle of the text, and the peak resident memory of a whole session.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_consoles.h"
#include "editor/file_text_editor.h"
#include "editor/text_file_io.h"
#include "editor/text_search.h"
#include "editor_bench_files.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "session_main.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using bench::Files;

// Times the editor from the inside out: loading into a bare TextStore, searching one, driving a
// FileTextEditor through a whole Application, and running an editor session in a process of its
// own. Each benchmark takes a file index from 0 to 3 as its first argument and looks it up in the
// shared Files() set. RunSession is the odd one out: main hands it to MainWithSessions, and
// BM_PeakMemory gets its figure through SessionPeakBytes.
int RunSession(const std::string& path);

const bench::BenchFile& FileAt(const benchmark::State& state) {
    return Files().files()[size_t(state.range(0))];
}

void BM_Open(benchmark::State& state) {
    const bench::BenchFile& file = FileAt(state);
    state.SetLabel(file.label);
    for (auto _ : state) {
        // A fresh store per turn, so no load builds on the one before; its destruction is timed
        // too.
        TextStore store;
        const TextLoad load = LoadTextFile(HostPath(file.path), store, kMaxEditorText);
        if (!load.Ok()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench::kBenchFileBytes));
}
BENCHMARK(BM_Open)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// One loaded text at a time: four of them would not be a fair memory use.
const TextStore& LoadedText(int index) {
    static int loaded = -1;
    static TextStore store;
    // The library may call a benchmark several times while it settles the iteration count; the
    // load is repeated only when the index changes. There is one store, so a reference from an
    // earlier call shows the new text afterwards.
    if (loaded != index) {
        LoadTextFile(HostPath(Files().files()[size_t(index)].path), store, kMaxEditorText);
        loaded = index;
    }
    return store;
}

void BM_SearchAbsent(benchmark::State& state) {
    const TextStore& store = LoadedText(int(state.range(0)));
    const SearchSpec spec{state.range(1) != 0, state.range(2) != 0};
    state.SetLabel(FileAt(state).label + (spec.caseSensitive ? " case" : " nocase") +
                   (spec.wholeWords ? " words" : ""));
    // The word is absent, so each search runs from 0 to the end of the text, which is why
    // store.size() bytes count per turn.
    for (auto _ : state) benchmark::DoNotOptimize(FindForward(store, 0, "tablette", spec));
    state.SetBytesProcessed(int64_t(state.iterations()) * store.size());
}
// 4 files × 2 × 2 gives 16 runs; 2/1/0 is file 2, case sensitive, without whole words.
BENCHMARK(BM_SearchAbsent)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Two equal keys repeat one action; two different ones undo each other, so the text or cursor does
// not drift.
struct KeyCase {
    const char* name;
    uint16_t keys[2];  // pressed in turn
};
const KeyCase kKeyCases[] = {
    {"type", {0x1E61, 0x1E61}},
    {"backspace", {kb::Back, kb::Back}},
    {"enter+indent", {kb::Enter, kb::Enter}},
    {"pgdn", {kb::PgDn, kb::PgDn}},
    {"ctrl+pgdn/pgup", {kb::CtrlPgDn, kb::CtrlPgUp}},
    {"ctrl+y/undo", {kb::CtrlY, kb::CtrlLetter('U')}},
};

void BM_KeyToFrame(benchmark::State& state) {
    const bench::BenchFile& file = FileAt(state);
    const KeyCase& keys = kKeyCases[state.range(1)];
    state.SetLabel(file.label + " " + keys.name);
    bench::RepeatingKeyConsole console;
    Application app(console);
    app.initialize();
    const Rect bounds = app.desktop()->getExtent();
    auto* window = new Window(bounds, "Essai", 1);
    Rect inner = window->getExtent();
    inner.grow(-1, -1);
    auto* editor = new FileTextEditor(inner, nullptr, nullptr, nullptr, file.path);
    window->insert(editor);
    app.desktop()->insert(window);
    editor->autoIndent = true;
    // Comes before toMiddle, which works out the middle from the number of line breaks.
    editor->FinishLoading();
    const auto toMiddle = [&] {
        editor->MoveCursor(editor->text().positionAfterBreak(editor->text().lineBreaks() / 2) + 5,
                           0);
        editor->KeepCursorVisible(true);
    };
    toMiddle();
    // Draws the opening frame before the counters are read, so that it is not counted as a key's
    // frame.
    app.refresh();
    int turn = 0;
    const long keysBefore = console.keysRead, framesBefore = console.frames;
    for (auto _ : state) {
        if (!bench::PressKey(app, console, keys.keys[turn++ & 1]))
            state.SkipWithError("no key delivered");
        // turn is already incremented here, so this happens after every 1024 keys. That number is
        // even: a pair of keys is complete and the next key is keys[0] again.
        if ((turn & 1023) == 0) {
            state.PauseTiming();
            toMiddle();
            state.ResumeTiming();
        }
    }
    bench::ReportKeys(state, console, keysBefore, framesBefore);
}
BENCHMARK(BM_KeyToFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond);

// A whole session: open, edits in the middle, a search, a save. Run in a
// fresh process (this program started again with --session), which reports
// its own peak resident size.
int RunSession(const std::string& path) {
    FileTextEditor editor(Rect(0, 0, 78, 21), nullptr, nullptr, nullptr, path);
    editor.FinishLoading();
    editor.MoveCursor(editor.textLength() / 2, 0);
    // A thousand separate one-byte edits, not one insertion of 1000 bytes.
    for (int i = 0; i < 1000; ++i) editor.InsertBytes("x", false);
    editor.MoveCursor(editor.textLength() / 3, 0);
    // Replaces 100,000 bytes with 50,000; with the 1000 typed above, the text ends 49,000 bytes
    // shorter.
    editor.SelectRange(editor.cursorPos(), editor.cursorPos() + 100000, false);
    editor.DeleteSelection();
    editor.InsertBytes(std::string(50000, 'y'), false);
    benchmark::DoNotOptimize(FindForward(editor.text(), 0, "tablette", {}));
    // Another name, so that the save leaves the shared input file alone.
    editor.fileName = path + ".saved";
    return editor.WriteText() ? 0 : 1;
}

void BM_PeakMemory(benchmark::State& state) {
    const bench::BenchFile& file = FileAt(state);
    state.SetLabel(file.label);
    double ratio = 0;
    for (auto _ : state) {
        const double peak = bench::SessionPeakBytes("editor_bench", file.path);
        if (peak < 0) state.SkipWithError("session failed");
        // A peak of 150 MB on a 100 MB file gives 1.5. Only the last turn's ratio is kept, which
        // is enough with Iterations(1).
        ratio = peak / double(bench::kBenchFileBytes);
    }
    state.counters["peak/file"] = ratio;
}
BENCHMARK(BM_PeakMemory)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    return vx::bench::MainWithSessions(argc, argv, vx::RunSession);
}
