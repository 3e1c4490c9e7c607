// Seams: each function is filled in when the piece it stands for lands
// (menu bar and status line, pop-up menus, message boxes, file dialog,
// about box, clock, editor and help windows). Until then the shell runs
// without that piece: no bar, no box, nothing opened.
#include "shell/shell_views.h"

#include "shell/message_catalogue.h"
#include "toolkit/menu_bar.h"
#include "toolkit/menu_popup.h"
#include "toolkit/status_line.h"
#include "tools/clock_view.h"

namespace vx {

namespace {

// A bar over a definition's menu, kept alive while the bar shows it.
class SharedMenuBar : public MenuBar {
  public:
    SharedMenuBar(const Rect& bounds, std::shared_ptr<Menu> menu)
        : MenuBar(bounds), menu_(std::move(menu)) {
        setMenu(menu_.get());
    }

  private:
    std::shared_ptr<Menu> menu_;
};

// The notice of a switch of help files covers the whole line.
class ShellStatusLine : public StatusLine {
  public:
    ShellStatusLine(const Rect& bounds, std::vector<StatusDef> defs, StatusLineText text)
        : StatusLine(bounds, std::move(defs)), text_(std::move(text)) {}

    void draw() override {
        StatusLine::draw();
        if (!text_.noticeShown || !text_.noticeShown()) return;
        DrawBuffer b;
        b.moveChar(0, ' ', getColor(1), size.x);
        b.moveStr(0, CatalogueText(181), getColor(1));
        writeLine(0, 0, size.x, 1, b);
    }
    std::string hint(uint16_t context) override {
        return text_.hint ? text_.hint(context) : std::string();
    }

  private:
    StatusLineText text_;
};

}  // namespace

View* MakeMenuBarView(const Rect& bounds, std::shared_ptr<Menu> menu) {
    return new SharedMenuBar(bounds, std::move(menu));
}

bool MenuBarIsOpen(const View* bar) {
    const auto* menuBar = dynamic_cast<const MenuBar*>(bar);
    return menuBar && menuBar->isSelected();
}

View* MakeStatusLineView(const Rect& bounds, std::vector<StatusDef> defs, StatusLineText text) {
    return new ShellStatusLine(bounds, std::move(defs), std::move(text));
}

uint16_t RunPopupMenuAt(Menu& menu, Point at, const Rect& limits) {
    return RunPopupMenu(menu, FitMenuBox(at, limits, MenuBoxSize(menu)));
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
