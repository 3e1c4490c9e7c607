// Seams: each function is filled in when the piece it stands for lands
// (menu bar and status line, pop-up menus, message boxes, file dialog,
// about box, clock, editor and help windows). Until then the shell runs
// without that piece: no bar, no box, nothing opened.
#include "shell/shell_views.h"

#include "tools/clock_view.h"

namespace vx {

View* MakeMenuBarView(const Rect&, std::shared_ptr<Menu>) {
    return nullptr;
}

bool MenuBarIsOpen(const View*) {
    return false;
}

View* MakeStatusLineView(const Rect&, std::vector<StatusDef>, StatusLineText) {
    return nullptr;
}

uint16_t RunPopupMenuAt(Menu&, Point, const Rect&) {
    return 0;
}

uint16_t ShellAlert(std::string_view, std::initializer_list<FormatArg>, uint16_t) {
    return cmCancel;
}

std::optional<std::string> PickFile(std::string_view, std::string_view, std::string_view) {
    return std::nullopt;
}

void RunAboutBox(std::string_view, std::string_view, std::string_view) {}

View* MakeClockView(const Rect& screen, const ClockRequest& request) {
    const ClockPlacement place = PlaceClock(screen, request.withoutSeconds, request.onBottomRow);
    auto* clock = new ClockView(place.bounds);
    clock->growMode = place.growMode;
    return clock;
}

void UpdateClockView(View* clock) {
    if (auto* view = dynamic_cast<ClockView*>(clock)) view->update();
}

void OpenFileForEditing(const std::string&) {}
void OpenNewEditorFile() {}
void OpenHelpFile(const std::string&, uint16_t) {}

bool RunHelpWindow(const std::string&, uint16_t) {
    return false;
}

}  // namespace vx
