#include <gtest/gtest.h>

#include "harness/screen_console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using test::ScreenConsole;

struct WindowScreen : ::testing::Test {
    ScreenConsole console;
    Application app{console};

    WindowScreen() {
        app.setTimeSource(console.clock());
        app.initialize();
    }
    Window* open(Rect bounds, std::string title, int number) {
        auto* w = new Window(bounds, std::move(title), number);
        app.desktop()->insert(w);
        return w;
    }
};

TEST_F(WindowScreen, ActiveWindowDrawsDoubleFrameWithIconsTitleAndNumber) {
    open(Rect(0, 0, 30, 8), "Essai", 1);
    app.run();
    EXPECT_EQ(console.row(1).substr(0, console.row(1).find("░")), "╔═[■]══════ Essai ═════1═[↑]═╗");
}

}  // namespace
}  // namespace vx
