#include "shell/shell_views.h"

#include <memory>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "dialogs/file_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "help/help_opener.h"
#include "toolkit/button.h"
#include "toolkit/dialog.h"
#include "toolkit/menu_bar.h"
#include "toolkit/menu_popup.h"
#include "toolkit/program.h"
#include "toolkit/static_text.h"
#include "toolkit/status_line.h"
#include "tools/clock_view.h"

namespace vx {

namespace {

// A bar over a definition's menu, kept alive while the bar shows it.
class SharedMenuBar : public MenuBar {
  public:
    // The base is built without a menu because menu_ is set up only after it; the bar gets its
    // menu in the body.
    SharedMenuBar(const Rect& bounds, std::shared_ptr<Menu> menu)
        : MenuBar(bounds), menu_(std::move(menu)) {
        // Read from the member, since the move above has left the parameter empty. The bar
        // receives a plain pointer, which stays good only as long as menu_ holds the menu.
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
        b.moveStr(0, CatalogueText(Msg::HelpFileCalled), getColor(1));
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

// The cast turns a null pointer, or a view that is not a MenuBar, into null, so both answer false.
bool MenuBarIsOpen(const View* bar) {
    const auto* menuBar = dynamic_cast<const MenuBar*>(bar);
    return menuBar && menuBar->isSelected();
}

View* MakeStatusLineView(const Rect& bounds, std::vector<StatusDef> defs, StatusLineText text) {
    return new ShellStatusLine(bounds, std::move(defs), std::move(text));
}

// The box is measured first, because fitting it inside the limits needs its size; `at` is
// therefore a wish, not a fixed corner.
uint16_t RunPopupMenuAt(Menu& menu, Point at, const Rect& limits) {
    return RunPopupMenu(menu, FitMenuBox(at, limits, MenuBoxSize(menu)));
}

uint16_t ShellAlert(std::string_view text, std::initializer_list<FormatArg> args, uint16_t flags) {
    return ShowAlert(text, args, flags);
}

std::optional<PickedFile> ChooseFile(std::string_view wildcard, std::string_view title,
                                     std::string_view nameLabel, uint16_t helpContext) {
    // An empty record keeps the mask in the name line and is read back.
    DialogRecord record;
    auto* dialog = new FilePickDialog(wildcard, std::string(title), std::string(nameLabel), pfOK,
                                      kFileHistory);
    dialog->helpCtx = helpContext;
    const uint16_t result = RunDataDialog(dialog, &record);
    if (result != cmOK && result != cmPickFile) return std::nullopt;
    return PickedFileOf(record);
}

void RunAboutBox(std::string_view title, std::string_view firstLine, std::string_view memoryLine) {
    Program* app = TheApplication();
    if (!app) return;
    constexpr int kWidth = 50, kHeight = 16, kButtonWidth = 12;
    auto dialog = std::make_unique<Dialog>(Rect(0, 0, kWidth, kHeight), std::string(title));
    dialog->options |= ofCentered;
    const std::string centre(1, kCenterMark);
    dialog->insert(new StaticText(Rect(1, 5, kWidth - 1, 7), centre + std::string(firstLine)));
    // Two rows: today's memory figures no longer fit in one.
    dialog->insert(new StaticText(Rect(1, 11, kWidth - 1, 13), centre + std::string(memoryLine)));
    const int x = (kWidth - kButtonWidth) / 2;
    dialog->insert(new Button(Rect(x, kHeight - 3, x + kButtonWidth, kHeight - 1),
                              CatalogueText(Msg::Ok), cmOK, bfDefault));
    app->execView(dialog.get());
}

View* MakeClockView(const Rect& screen, const ClockRequest& request,
                    std::function<LocalDateTime()> timeOfDay) {
    const ClockPlacement place = PlaceClock(screen, request.withoutSeconds, request.onBottomRow);
    // An empty timeOfDay is not handed on; the one-argument constructor is used instead, which
    // leaves the clock to its own source of time.
    auto* clock =
        timeOfDay ? new ClockView(place.bounds, std::move(timeOfDay)) : new ClockView(place.bounds);
    // The grow mode comes from the same placement as the bounds, so the two must be applied
    // together for the clock to keep its place when the screen is resized.
    clock->growMode = place.growMode;
    return clock;
}

// A null pointer or a view of another class is passed over silently.
void UpdateClockView(View* clock) {
    if (auto* view = dynamic_cast<ClockView*>(clock)) view->update();
}

std::optional<uint64_t> ClockMsToNextChange(const View* clock) {
    // A null clock fails this cast too and gives nullopt, so a caller without a clock needs no
    // test of its own.
    const auto* view = dynamic_cast<const ClockView*>(clock);
    if (!view) return std::nullopt;
    return view->msToNextChange();
}

void OpenHelpFile(const std::string& file, uint16_t context) {
    OpenHelpWindow(file, context);
}

bool RunHelpWindow(const std::string& file, uint16_t context) {
    return RunHelpWindowModal(file, context);
}

}  // namespace vx
