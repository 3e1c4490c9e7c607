#include "editor/position_indicator.h"

#include <algorithm>

#include "editor_screen.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using testing::Cells;
using testing::EditorScreen;

struct IndicatorScreen : EditorScreen {};

// The read-out keeps the mark of a changed text and every digit of the
// position, widening past its 14 cells only when the numbers need it.
TEST_F(IndicatorScreen, LongPositionsKeepEveryDigitAndTheMark) {
    const struct {
        int64_t line, column;
        const char* shown;
    } cases[] = {
        {0, 0, "☼════ 1:1 ════"},
        {99998, 11, "☼ 99999:12 ═══"},
        {1234566, 0, "☼ 1234567:1 ══"},
        {1234566, 123455, "☼ 1234567:123456 "},
        {0, 100000000, "☼════ 1:100000001 "},
        {999999999999, 999999999999, "☼ 1000000000000:1000000000000 "},
    };
    auto* window = new Window(app.desktop()->getExtent(), "Essai", 1);
    const int bottom = window->size.y - 1;
    int row = bottom;
    for (const auto& c : cases) {
        auto* indicator = new PositionIndicator(Rect(2, row, 16, row + 1));
        window->insert(indicator);
        indicator->setValue({c.column, c.line}, true);
        --row;
    }
    app.desktop()->insert(window);
    run();
    row = 23;  // the window's bottom row on the screen
    for (const auto& c : cases) {
        const std::string shown = c.shown;
        const auto cells = std::count_if(shown.begin(), shown.end(),
                                         [](char ch) { return (uint8_t(ch) & 0xC0) != 0x80; });
        EXPECT_EQ(Cells(console.row(row--), 2, 2 + int(cells)), shown) << c.line;
    }
}

}  // namespace
}  // namespace vx
