// Drives the text viewer's window on a file that changes under it: arbitrary
// scrolling keys, searches (Ctrl+Q F, Ctrl+L) for a text taken from the
// input, following (F) while the file grows, is cut or replaced. No crash,
// and after every step the view stays inside the text and a match lies on a
// line of it.
#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "tools/text_viewer_window.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Each read runs the next step of the script and reports the watched
// descriptors that are ready; input ends with the script.
class ScriptConsole final : public vx::Console {
  public:
    std::deque<std::function<void(std::vector<vx::InputEvent>&)>> script;

    int width() const override { return 80; }
    int height() const override { return 25; }
    bool readInput(int, std::vector<vx::InputEvent>& out) override {
        if (script.empty()) return false;
        const auto step = std::move(script.front());
        script.pop_front();
        step(out);
        for (const int descriptor : watched_) {
            pollfd ready{descriptor, POLLIN, 0};
            if (::poll(&ready, 1, 0) != 1) continue;
            vx::InputEvent news;
            news.type = vx::InputEvent::Type::Readable;
            news.descriptor = descriptor;
            out.push_back(news);
        }
        return true;
    }
    void watchDescriptors(std::vector<int> descriptors) override { watched_ = descriptors; }
    void present(const vx::ScreenBuffer&) override {}
    void beep() override {}
    void suspend() override {}
    void resume() override {}

  private:
    std::vector<int> watched_;
};

struct NoPrinter final : vx::PrintService {
    void print(const vx::PrintableLines&, vx::PrintOrder) override {}
};

struct FixedSearch final : vx::ViewerSearchHost {
    vx::ViewedText::Sought sought;
    std::optional<vx::ViewedText::Sought> askFind() override { return sought; }
    vx::ViewedText::Sought lastFind() override { return sought; }
    void reportNotFound(const std::string&) override {}
};

void Write(const std::string& path, const std::string& bytes, const char* mode) {
    if (std::FILE* out = std::fopen(path.c_str(), mode)) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

constexpr size_t kMostSteps = 1000;

constexpr uint16_t kKeys[] = {
    vx::kb::Down,     vx::kb::Up,          vx::kb::PgDn,   vx::kb::PgUp,        vx::kb::CtrlPgDn,
    vx::kb::CtrlPgUp, vx::kb::End,         vx::kb::Home,   vx::kb::Left,        vx::kb::Right,
    0x2146 /* F */,   0x1011 /* Ctrl+Q */, 0x2166 /* f */, 0x260C /* Ctrl+L */, 0x2D78 /* x */,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t textSize = std::min<size_t>(size - 4, data[0] * 16u);
    static const vx::fuzz::Scratch scratch("vx-viewer");
    const std::string path = scratch.dir + "/viewed.txt";
    Write(path, input.substr(4, textSize), "wb");
    FixedSearch search;
    search.sought.text = input.substr(4 + textSize / 2, 1 + data[1] % 4);
    search.sought.caseSensitive = data[2] & 1;
    search.sought.wholeWords = data[2] & 2;

    // What the window holds on to outlives the application, which deletes it.
    NoPrinter printer;
    int windows = 0;
    ScriptConsole console;
    vx::Application app(console);
    app.initialize();
    auto* window = new vx::TextViewerWindow(app.desktop()->getExtent(), path, vx::HostPath(path),
                                            {printer, windows, &search});
    if (!app.validView(window)) return 0;
    app.desktop()->insert(window);
    const vx::TextViewer& viewer = *window->viewer;
    const auto checkView = [&viewer] {
        Check(viewer.delta().y <= viewer.limit().y && viewer.delta().x <= viewer.limit().x);
        if (const std::optional<vx::ViewedText::Found>& match = viewer.match())
            Check(match->line < viewer.text()->lineCount());
    };
    // Steps enough for any path; each may write the file.
    const size_t end = std::min(size, 4 + textSize + 2 * kMostSteps);
    for (size_t at = 4 + textSize; at + 1 < end; at += 2) {
        const uint8_t kind = data[at], arg = data[at + 1];
        console.script.push_back([&, kind, arg](std::vector<vx::InputEvent>& out) {
            checkView();
            switch (kind % 6) {
                case 0:
                case 1: {
                    vx::InputEvent key;
                    key.key.keyCode = kKeys[arg % std::size(kKeys)];
                    out.push_back(key);
                    break;
                }
                case 2:
                    Write(path, input.substr(arg % size, arg), "ab");
                    break;
                case 3:
                    if (::truncate(path.c_str(), off_t(arg)) != 0) std::abort();
                    break;
                case 4:
                    Write(path + ".new", input.substr(0, arg), "wb");
                    std::rename((path + ".new").c_str(), path.c_str());
                    break;
                default:  // nothing typed: the idle steps and the watches go on
                    break;
            }
        });
    }
    app.run();
    checkView();
    return 0;
}
