/*
 * Steps a help window through three layouts: normal, full screen with its frame, full screen
 * without it, and back to normal. The window's fullScreen and barShown flags hold the step, and
 * the menu bar, status line and desktop bounds are changed to match.
 */
#include "help/help_layout.h"

#include "help/hypertext_view.h"
#include "help/hypertext_window.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"

namespace vx {
namespace {

void SetShown(View* view, bool shown) {
    if (!view) return;
    if (shown)
        view->show();
    else
        view->hide();
}

}  // namespace

void SetFullScreenDesktop(bool on) {
    Program* app = TheApplication();
    if (!app || !app->desktop()) return;
    Rect bounds = app->getExtent();
    if (!on) {
        // Leaves the top and bottom rows to the menu bar and status line: a 25-row screen keeps 23
        // rows for the desktop.
        bounds.a.y += 1;
        bounds.b.y -= 1;
    }
    SetShown(app->menuBar(), !on);
    SetShown(app->statusLine(), !on);
    app->desktop()->locate(bounds);
    app->drawView();
}

bool DesktopIsFullScreen() {
    const Program* app = TheApplication();
    return app && app->desktop() && app->desktop()->size.y == app->size.y;
}

void ToggleHelpLayout(HypertextWindow& window) {
    Program* app = TheApplication();
    if (!app || !app->desktop() || !window.viewer) return;
    const Desktop& desktop = *app->desktop();
    if (!window.fullScreen) {
        if (window.size.x < desktop.size.x || window.size.y < desktop.size.y) window.zoom();
        SetFullScreenDesktop(true);
        window.setState(sfShadow, false);
        // Computed from the size the window has after the zoom and the desktop change, so it must
        // follow both.
        window.viewer->locate(FramedViewBounds(window.size));
        window.barShown = true;
        window.fullScreen = true;
    } else if (window.barShown) {
        window.locate(Rect(Point{}, desktop.size));
        // The viewer takes the whole window here, over the area of the frame.
        window.viewer->locate(window.getExtent());
        window.barShown = false;
    } else {
        SetFullScreenDesktop(false);
        window.viewer->locate(FramedViewBounds(window.size));
        window.fullScreen = false;
        window.barShown = true;
    }
    window.viewer->UpdateCommands();
    window.drawView();
}

}  // namespace vx
