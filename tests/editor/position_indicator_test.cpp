#include "editor/position_indicator.h"

#include "editor_screen.h"
#include "toolkit/window.h"

namespace vx {
namespace {

using testing::Cells;
using testing::EditorScreen;

struct IndicatorScreen : EditorScreen {};

// The read-out stays inside its 14 cells and keeps the mark of a changed
// text, however long the line number grows.
TEST_F(IndicatorScreen, LongLineNumbersStayInsideAndKeepTheMark) {
    const struct {
        int64_t line, column;
        const char* shown;
    } cases[] = {
        {0, 0, "☼════ 1:1 ════"},
        {99998, 11, "☼ 99999:12 ═══"},
        {1234566, 0, "☼ 1234567:1 ══"},
        {1234566, 123455, "☼ 1234567:1234"},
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
    for (const auto& c : cases) EXPECT_EQ(Cells(console.row(row--), 2, 16), c.shown) << c.line;
}

}  // namespace
}  // namespace vx
