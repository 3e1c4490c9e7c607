/*
 * Ties a HypertextView to its frame, colour scheme and bookmark file. HelpWindowOptions works out
 * the bounds and scheme that the constructor takes, and the destructor saves the bookmark through
 * the view's file name. A click on the indicator bar is rewritten in place as a command or key and
 * then takes the same path as a typed one, through Window::handleEvent. The history lives in the
 * view, so the bar reads it afresh at each drawing and is redrawn after the keys that can move it.
 * The flags fullScreen and barShown link dragging, drawing and closing.
 */
#include "help/hypertext_window.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/host_texts.h"
#include "common/file_error_text.h"
#include "common/shell_commands.h"
#include "dialogs/message_box.h"
#include "help/bookmark_file.h"
#include "help/help_layout.h"
#include "help/help_viewer_host.h"
#include "help/hypertext_view.h"
#include "platform/host_system.h"
#include "platform/keys.h"
#include "toolkit/alert_flags.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

// Raised in the constructor and lowered in the destructor; the next window's number is this count
// plus one.
int openWindows = 0;

constexpr uint8_t kSchemeCount = 3;
constexpr int kFirstSchemeEntry = 64;
constexpr int kSchemeEntries = 8;
constexpr uint8_t kDim = 4;
constexpr uint8_t kBright = 8;

// Maps the window's entries 1-8 to a run of eight: scheme 0 gives 64-71, scheme 2 gives 80-87. The
// scheme is not checked here, so callers pass one below kSchemeCount.
Palette SchemePalette(uint8_t scheme) {
    Palette palette{0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= kSchemeEntries; ++i)
        palette.set(i, uint8_t(kFirstSchemeEntry + scheme * kSchemeEntries + i - 1));
    return palette;
}

bool Exists(const std::string& helpFile, const char* extension) {
    return CompanionFile(helpFile, extension).Found();
}

// The range is tested on the 32-bit value before narrowing: 257 gives scheme 0, where a bare cast
// would give 1. A bookmark without a palette also gives 0.
uint8_t SchemeOf(const BookmarkText& bookmark) {
    const int32_t scheme = bookmark.palette.value_or(0);
    return scheme >= 0 && scheme < kSchemeCount ? uint8_t(scheme) : 0;
}

}  // namespace

// Right and bottom edges are exclusive: a window of 80 by 25 gives columns 2-77 and rows 1-23.
Rect FramedViewBounds(Point windowSize) {
    return Rect(2, 1, windowSize.x - 2, windowSize.y - 1);
}

int HelpWindowCount() {
    return openWindows;
}

// Size and scheme are taken independently, so a bookmark without a size still sets the scheme and
// leaves the bounds at the whole desktop.
HypertextWindow::Options HelpWindowOptions(const std::string& fullPath, const Rect& desktop) {
    HypertextWindow::Options options;
    options.bounds = desktop;
    if (const std::optional<BookmarkText> bookmark = ReadBookmarkFile(fullPath)) {
        if (bookmark->size) options.bounds = PlaceBookmarkBounds(*bookmark->size, desktop.size());
        options.paletteNo = SchemeOf(*bookmark);
    }
    return options;
}

HypertextWindow::HypertextWindow(HelpDocument document, const std::string& fullPath,
                                 uint16_t context, const Options& setup)
    : Window(setup.bounds, fullPath, openWindows + 1) {
    // Comes after the base class has taken openWindows + 1 as its number, so the first window is
    // number 1.
    ++openWindows;
    paletteNo = setup.paletteNo;
    // Must be read before the document is moved into the view below. A fixed scheme overrides the
    // bookmark's and makes nextPalette do nothing.
    if (const std::optional<uint8_t> fixed = document.FixedScheme()) {
        paletteNo = *fixed;
        fixedPalette = true;
    }
    markAttr = Exists(fullPath, ".BMK") ? kBright : kDim;
    listAttr = Exists(fullPath, ".LST") ? kBright : kDim;
    // The destructor writes these bounds to the bookmark file, not the ones the window has at
    // closing.
    initialBounds = getBounds();
    fullScreen = DesktopIsFullScreen();
    minSize = kHelpWindowMinSize;
    options |= ofTileable;
    setCustomPalette(SchemePalette(paletteNo));

    auto* vBar = new ScrollBar(Rect(size.x - 1, 1, size.x, size.y - 1));
    vBar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    insert(vBar);
    // Starts right of the indicator bar. At the minimum width of 43 it still has columns 38-40.
    auto* hBar = new ScrollBar(Rect(kIndicatorBarEnd, size.y - 1, size.x - 2, size.y));
    hBar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    insert(hBar);
    viewer = new HypertextView(FramedViewBounds(size), hBar, vBar, std::move(document), fullPath,
                               context);
    viewer->noteKind = paletteNo;
    insert(viewer);
}

HypertextWindow::~HypertextWindow() {
    if (viewer) {
        // Runs in the destructor's body, ahead of the base class's destructor, because it needs
        // the view for the file name.
        const SaveResult saved = WriteBookmarkFile(viewer->fileName(), HelpHost().LastHelpContext(),
                                                   paletteNo, initialBounds);
        // A name another user planted is worth a word; an unwritable
        // directory is the ordinary case of a shared help file.
        if (saved.refusal != OpenRefusal::None)
            ShowAlert(HostTextString(HostText::BookmarkRefused),
                      {DisplayPath(saved.written), FileWriteReason(saved.refusal, saved.error)},
                      afWarning | afOK);
    }
    // However it went, the menu bar and status line do not stay hidden.
    if (fullScreen && DesktopIsFullScreen()) SetFullScreenDesktop(false);
    --openWindows;
}

// The remainder wraps the cycle: nextPalette passes 3 after scheme 2 and gets 0. A fixed scheme is
// not looked at here; that test is in nextPalette.
void HypertextWindow::setPaletteNo(uint8_t scheme) {
    paletteNo = uint8_t(scheme % kSchemeCount);
    setCustomPalette(SchemePalette(paletteNo));
    if (viewer) viewer->noteKind = paletteNo;
    drawView();
}

void HypertextWindow::nextPalette() {
    if (!fixedPalette) setPaletteNo(uint8_t(paletteNo + 1));
}

void HypertextWindow::setState(uint16_t mask, bool enable) {
    Window::setState(mask, enable);
    // The window enables its frame's commands; the view may take them back.
    if ((mask & sfSelected) && enable && viewer) viewer->UpdateCommands();
    // Moving or resizing the window brings the menu bar and status line back.
    if ((mask & sfDragging) && enable && fullScreen) {
        // Clearing fullScreen afterwards keeps later drags and the destructor from switching the
        // desktop again.
        SetFullScreenDesktop(false);
        fullScreen = false;
        barShown = true;
    }
}

// Replaces the base class's minimum but keeps its maximum.
void HypertextWindow::sizeLimits(Point& min, Point& max) {
    Window::sizeLimits(min, max);
    min = kHelpWindowMinSize;
}

// The bar goes over the bottom frame line, so the frame has to be drawn first.
void HypertextWindow::draw() {
    Window::draw();
    if (getState(sfActive) && barShown) DrawIndicatorBar();
}

void HypertextWindow::DrawIndicatorBar() {
    const int pos = viewer ? viewer->historyPos() : 0;
    const int count = viewer ? viewer->historyCount() : 1;
    const uint8_t back = pos > 0 ? kBright : kDim;
    // Positions count from 0. At position 0 of 3 the back moves are dim, the forward moves bright
    // and the figures read 1/3; without a view, 0 of 1 dims both.
    const uint8_t forward = pos < count - 1 ? kBright : kDim;
    const uint8_t dim = mapColor(kDim);
    // Cell i of the buffer lands in window column i + 1, so " ! " in cells 1-3 is clicked at
    // columns 2-4. HandleBarClick's ranges must move with this layout.
    DrawBuffer bar(kIndicatorBarEnd - 1);
    bar.moveChar(0, 0xDD, dim, 1);
    bar.moveStr(1, " ! ", mapColor(markAttr));
    bar.moveChar(4, 0xB3, dim, 1);
    bar.moveStr(5, " ? ", mapColor(listAttr));
    bar.moveChar(8, 0xB3, dim, 1);
    bar.moveStr(9, " \x11| ", mapColor(back));
    bar.moveChar(13, 0xB3, dim, 1);
    bar.moveStr(14, " \x11  ", mapColor(back));
    bar.moveChar(18, 0xB3, dim, 1);
    bar.moveStr(19, "  \x10 ", mapColor(forward));
    bar.moveChar(23, 0xB3, dim, 1);
    bar.moveStr(24, " |\x10 ", mapColor(forward));
    bar.moveChar(28, '*', dim, 1);
    char figures[32];
    // Capping both figures at 999 keeps the text at seven characters, cells 29-35, just before the
    // closing edge in cell 36.
    std::snprintf(figures, sizeof figures, "%3d/%3d", std::min(pos + 1, 999), std::min(count, 999));
    bar.moveStr(29, figures, dim);
    bar.moveChar(36, 0xDE, dim, 1);
    writeLine(1, size.y - 1, std::min(kIndicatorBarEnd - 1, size.x - 2), 1, bar);
}

// The bar's buttons become the commands and keys they stand for.
bool HypertextWindow::HandleBarClick(Event& event) {
    const Point local = makeLocal(event.mouse.where);
    // A bar that is not drawn takes no clicks: this repeats the conditions of draw().
    if (local.y != size.y - 1 || !getState(sfActive) || !barShown) return false;
    const int x = local.x;
    if (x >= 2 && x <= 4)
        event = Event::command(evCommand, cmClearDesktop);
    else if (x >= 6 && x <= 8)
        event = Event::command(evCommand, cmTopicList);
    else if (x >= 10 && x <= 13)
        event = Event::key(kb::CtrlHome);
    else if (x >= 15 && x <= 18)
        event = Event::key(kb::CtrlLeft);
    else if (x >= 20 && x <= 23)
        event = Event::key(kb::CtrlRight);
    else if (x >= 25 && x <= 28)
        event = Event::key(kb::CtrlEnd);
    else if (x == 29) {
        // The click is used up even when the file fixes the scheme and nothing changes.
        nextPalette();
        clearEvent(event);
    } else {
        // Separator columns such as 5 and 9 land here, and the event goes on unchanged.
        return false;
    }
    return true;
}

void HypertextWindow::handleEvent(Event& event) {
    if (event.what == evBroadcast && event.message.command == cmFindWindowByName) {
        const auto* wanted = static_cast<const HostPath*>(event.message.infoPtr);
        // Clearing the broadcast is the answer that this window shows the wanted file. Resolved
        // host files are compared, not the spelling of the names.
        if (wanted && viewer && SameHostFile(ResolvePath(viewer->fileName()).host, *wanted))
            clearEvent(event);
        return;
    }
    bool redraw = false;
    if (event.what == evKeyDown) {
        const uint16_t key = event.keyDown.keyCode;
        if (event.keyDown.charCode() == ' ') {
            nextPalette();
            clearEvent(event);
        }
        if (key == kb::Ins) {
            ToggleHelpLayout(*this);
            clearEvent(event);
        }
    } else if (event.what == evMouseDown) {
        redraw = HandleBarClick(event);
    }
    // Space, Insert and the scheme button end here. A click turned into a command or key is not
    // empty and goes on.
    if (event.what == evNothing) {
        if (redraw) drawView();
        return;
    }
    // Read again, because a click on the bar may have become a key since the event came in.
    const uint16_t key = event.what == evKeyDown ? event.keyDown.keyCode : 0;
    const bool keyForBar = key == kb::CtrlRight || key == kb::CtrlLeft || key == kb::CtrlHome ||
                           key == kb::CtrlEnd || key == kb::Enter;
    if (event.what != evNothing) Window::handleEvent(event);
    // Drawn after the view has handled the key, so that the bar shows the new history position.
    if (redraw || keyForBar) drawView();
}

}  // namespace vx
