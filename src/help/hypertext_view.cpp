#include "help/hypertext_view.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/shell_commands.h"
#include "dialogs/message_box.h"
#include "help/bookmark_file.h"
#include "help/help_file_layout.h"
#include "help/help_layout.h"
#include "help/help_opener.h"
#include "help/help_viewer_host.h"
#include "help/topic_commands.h"
#include "help/topic_list.h"
#include "help/topic_text.h"
#include "platform/keys.h"
#include "toolkit/group.h"
#include "toolkit/program.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

constexpr int kTabBlanks = 8;
constexpr uint8_t kEmphasisOn = 0xA9;
constexpr uint8_t kEmphasisOff = 0xAA;
// Light green on cyan reads badly: the link colour takes yellow there.
constexpr uint8_t kUnreadableLink = 0x3A;
constexpr uint8_t kReadableLink = 0x3E;

// The values are places in getPalette's list, counted from 1: kEmphasis is the fourth entry, 2.
// Reordering one means reordering the other.
enum ViewColour : uint8_t {
    kText = 1,
    kLink = 2,
    kSelectedLink = 3,
    kEmphasis = 4,
    kReservedLink = 5
};

// The view's keys mean other things: Down and Up move between links, PgDn
// and PgUp scroll a line, Ctrl+PgDn and Ctrl+PgUp a page.
uint16_t TranslateKey(uint16_t key) {
    // One step only: PgDn becomes Down and is not translated again to Tab.
    switch (key) {
        case kb::PgDn:
            return kb::Down;
        case kb::Down:
            return kb::Tab;
        case kb::Up:
            return kb::ShiftTab;
        case kb::PgUp:
            return kb::Up;
        case kb::CtrlPgUp:
            return kb::PgUp;
        case kb::CtrlPgDn:
            return kb::PgDn;
        default:
            return key;
    }
}

bool IsReservedTarget(uint16_t target) {
    return target == ctxBookmark || target >= ctxFileLink;
}

// Where a line's visible part starts once the horizontal offset counts
// visible characters only (the '~' marks take no cell).
struct VisiblePart {
    std::size_t start = 0;  // raw index of the first character drawn
    bool tildes = false;
    bool emphasised = false;  // the part starts inside a '~' pair
};

// Finds the number t of marks before the start by repetition: each round counts the '~' in the
// first offset + t + 1 characters, the candidate itself included, until the count stops growing.
// With "~ab~cd" and offset 2, t goes 0, 1, 2 and start is 4, the 'c'. With offset 1 it stops at t
// = 1 and start is 2, the 'b', inside the pair.
VisiblePart VisiblePartOf(const std::string& line, int offset) {
    VisiblePart part;
    part.tildes = line.find('~') != std::string::npos;
    if (!part.tildes) {
        part.start = std::size_t(offset);
        return part;
    }
    std::size_t t = 0;
    for (;;) {
        const std::size_t upTo = std::min(line.size(), std::size_t(offset) + t + 1);
        const auto count = std::size_t(std::count(line.begin(), line.begin() + long(upTo), '~'));
        if (count == t) break;
        t = count;
    }
    part.start = std::size_t(offset) + t;
    part.emphasised = t % 2 == 1;
    return part;
}

// The view column of raw index j (negative: left of the view).
int ColumnOf(const std::string& line, const VisiblePart& part, std::size_t j) {
    if (j < part.start) return -int(part.start - j);
    if (!part.tildes) return int(j - part.start);
    const std::size_t end = std::min(j, line.size());
    const auto marks =
        std::count(line.begin() + long(std::min(part.start, end)), line.begin() + long(end), '~');
    return int(j - part.start) - int(marks);
}

// The raw index shown at view column x.
std::size_t IndexAt(const std::string& line, const VisiblePart& part, int x) {
    if (!part.tildes) return part.start + std::size_t(x);
    int column = 0;
    std::size_t j = part.start;
    for (; j < line.size(); ++j) {
        if (line[j] == '~') continue;
        if (column == x) return j;
        ++column;
    }
    // Past the text, each column counts as one more character.
    return j + std::size_t(x - column);
}

}  // namespace

// A tab becomes eight blanks wherever it stands, with no tab stops: "a\tb" gives ten characters.
// draw and LinkAt both expand before using link columns and must go on doing so alike.
std::string ExpandHelpTabs(const std::string& line) {
    if (line.find('\t') == std::string::npos) return line;
    std::string out;
    out.reserve(line.size() + kTabBlanks);
    for (char c : line) {
        if (c == '\t')
            out.append(kTabBlanks, ' ');
        else
            out += c;
    }
    return out;
}

HypertextView::HypertextView(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                             HelpDocument document, std::string fileName, uint16_t context)
    : Scroller(bounds, hScrollBar, vScrollBar),
      document_(std::move(document)),
      fileName_(std::move(fileName)),
      currentContext_(context),
      lastPushed_(context) {
    page_ = LoadPage(document_, context);
    pageContext_ = context;
    SetPageWidth(page_, size.x);
    // The history is never empty from here on, which the clamp in GoToHistoryEntry relies on.
    history_.push_back(context);
    UpdateLimits();
}

const Palette& HypertextView::getPalette() const {
    static const Palette palette{6, 7, 8, 2, 3};
    return palette;
}

void HypertextView::changeBounds(const Rect& bounds) {
    Scroller::changeBounds(bounds);
    SetPageWidth(page_, size.x);
    UpdateLimits();
}

void HypertextView::UpdateLimits() {
    SetPageWidth(page_, size.x);
    // Only the height is set here; limit.x stays as draw last measured it.
    if (limit.y != PageLineCount(page_)) setLimit(limit.x, PageLineCount(page_));
}

void HypertextView::draw() {
    const uint8_t text = mapColor(kText);
    const uint8_t emphasis = mapColor(kEmphasis);
    uint8_t running = text;
    SetPageWidth(page_, size.x);
    const int links = LinkCount(page_);
    // The first link at or below the top row: links come in line order.
    int link = 1;
    {
        int lo = 1, hi = links + 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (LinkPlace(page_, mid).line <= delta.y)
                lo = mid + 1;
            else
                hi = mid;
        }
        link = lo;
    }
    std::size_t longest = 0;
    for (int row = 0; row < size.y; ++row) {
        DrawBuffer buffer(size.x);
        buffer.moveChar(0, ' ', text, size.x);
        const int lineNo = delta.y + row + 1;
        const std::string line = ExpandHelpTabs(PageLine(page_, lineNo));
        longest = std::max(longest, line.size());
        const VisiblePart part = VisiblePartOf(line, delta.x);
        if (part.tildes) {
            bool emphasised = part.emphasised;
            int x = 0;
            for (std::size_t j = part.start; j < line.size() && x < size.x; ++j) {
                if (line[j] == '~') {
                    emphasised = !emphasised;
                    continue;
                }
                buffer.moveChar(x++, uint8_t(line[j]), emphasised ? emphasis : text, 1);
            }
        } else {
            int x = 0;
            for (std::size_t j = part.start; j < line.size() && x < size.x; ++j, ++x) {
                const auto c = uint8_t(line[j]);
                if (c == kEmphasisOn || c == kEmphasisOff) {
                    running = c == kEmphasisOn ? emphasis : text;
                    buffer.moveChar(x, ' ', running, 1);
                } else {
                    buffer.moveChar(x, c, running, 1);
                }
            }
        }
        for (; link <= links; ++link) {
            const LinkPosition place = LinkPlace(page_, link);
            if (place.line > lineNo) break;
            if (place.line < lineNo) continue;
            int x = ColumnOf(line, part, std::size_t(place.column));
            int length = place.length;
            if (x < 0) {
                length += x;
                x = 0;
            }
            uint8_t attr = link == selected_                ? mapColor(kSelectedLink)
                           : IsReservedTarget(place.target) ? mapColor(kReservedLink)
                                                            : mapColor(kLink);
            if (attr == kUnreadableLink) attr = kReadableLink;
            // Screens without colours give reserved links the text's own
            // attribute: they take a topic link's, which stands out there.
            if (attr == text) attr = mapColor(kLink);
            for (int i = 0; i < length && x + i < size.x; ++i) buffer.putAttribute(x + i, attr);
        }
        writeLine(0, row, size.x, 1, buffer);
    }
    drawnSelected_ = selected_;
    int width = longest == 0 ? 0 : int(longest) - 1;
    if (int(longest) > size.x + 1) ++width;
    if (limit.x != width || limit.y != PageLineCount(page_)) setLimit(width, PageLineCount(page_));
}

void HypertextView::handleEvent(Event& event) {
    Scroller::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (HandleKey(event.keyDown.keyCode)) clearEvent(event);
            break;
        case evMouseDown:
            if (HandleMouseDown(event)) clearEvent(event);
            break;
        case evCommand:
            switch (event.message.command) {
                case cmTopicList:
                    ShowTopicList();
                    clearEvent(event);
                    break;
                case cmClearDesktop:  // the bookmark button
                    GoToBookmark();
                    clearEvent(event);
                    break;
                case cmEdCopy:
                    CopyTopic();
                    clearEvent(event);
                    break;
                case cmPrintWindow:
                    PrintTopic();
                    clearEvent(event);
                    break;
                // Not cleared, unlike the others: the command still has to reach the window.
                case cmClose:
                    // The window closes: the menu bar and status line come back.
                    if (DesktopIsFullScreen()) SetFullScreenDesktop(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool HypertextView::HandleKey(uint16_t keyCode) {
    const int links = LinkCount(page_);
    // A page move keeps one line in view: 20 rows scroll by 19. The least step is 1, so that a
    // single-row view still moves.
    const int pageStep = std::max(size.y - 1, 1);
    switch (TranslateKey(keyCode)) {
        case kb::Esc:
            putEvent(Event::command(evCommand, cmClose));
            return true;
        case kb::Tab:
            if (links > 0) SelectNext();
            return true;
        case kb::ShiftTab:
            if (links > 0) SelectPrevious();
            return true;
        case kb::Enter:
            if (selected_ >= 1 && selected_ <= links) FollowLink(selected_);
            return true;
        case kb::CtrlLeft:
            if (historyPos_ > 0) GoToHistoryEntry(historyPos_ - 1);
            return true;
        case kb::CtrlRight:
            if (historyPos_ < historyCount() - 1) GoToHistoryEntry(historyPos_ + 1);
            return true;
        case kb::CtrlHome:
            GoToHistoryEntry(0);
            return true;
        case kb::CtrlEnd:
            GoToHistoryEntry(historyCount() - 1);
            return true;
        // What the scroll bars would do with the translated keys.
        case kb::Down:
            scrollTo(delta.x, delta.y + 1);
            return true;
        case kb::Up:
            scrollTo(delta.x, delta.y - 1);
            return true;
        case kb::PgDn:
            scrollTo(delta.x, delta.y + pageStep);
            return true;
        case kb::PgUp:
            scrollTo(delta.x, delta.y - pageStep);
            return true;
        case kb::Right:
            scrollTo(delta.x + 1, delta.y);
            return true;
        case kb::Left:
            scrollTo(delta.x - 1, delta.y);
            return true;
        case kb::Home:
            scrollTo(0, delta.y);
            return true;
        case kb::End:
            scrollTo(limit.x, delta.y);
            return true;
        default:
            return false;
    }
}

void HypertextView::SelectNext() {
    const int links = LinkCount(page_);
    ++selected_;
    while (selected_ <= links && LinkPlace(page_, selected_).line <= delta.y) ++selected_;
    if (selected_ > links) selected_ = 1;
    MakeLinkVisible();
    drawView();
}

// The mirror of SelectNext: links below the last visible line, delta.y + size.y, are passed over,
// and before the first link comes the last, wherever it stands.
void HypertextView::SelectPrevious() {
    const int links = LinkCount(page_);
    --selected_;
    while (selected_ > 0 && LinkPlace(page_, selected_).line > delta.y + size.y) --selected_;
    if (selected_ <= 0) selected_ = links;
    MakeLinkVisible();
    drawView();
}

void HypertextView::MakeLinkVisible() {
    if (selected_ < 1 || selected_ > LinkCount(page_)) return;
    const LinkPosition place = LinkPlace(page_, selected_);
    Point to = delta;
    if (place.column < to.x)
        to.x = place.column;
    else if (place.column + place.length > to.x + size.x)
        to.x = place.column + place.length - size.x + 1;
    if (place.line <= to.y) to.y = place.line - 1;
    if (to.y + size.y < place.line) to.y = place.line - size.y;
    if (to != delta) scrollTo(to.x, to.y);
}

// Turns the screen cell back into a raw index, the unit of link columns, before comparing. 0 means
// no link.
int HypertextView::LinkAt(Point local) const {
    const int lineNo = delta.y + local.y + 1;
    const std::string line = ExpandHelpTabs(PageLine(page_, lineNo));
    const int column = int(IndexAt(line, VisiblePartOf(line, delta.x), local.x));
    const int links = LinkCount(page_);
    for (int i = 1; i <= links; ++i) {
        const LinkPosition place = LinkPlace(page_, i);
        if (place.line > lineNo) break;
        if (place.line == lineNo && column >= place.column && column < place.column + place.length)
            return i;
    }
    return 0;
}

bool HypertextView::HandleMouseDown(const Event& event) {
    const Point local = makeLocal(event.mouse.where);
    // LinkAt needs a cell inside the view, because IndexAt turns x into an unsigned index.
    if (!getExtent().contains(local)) return false;
    const int link = LinkAt(local);
    if (link == 0) return false;
    selected_ = link;
    // Drawn before the link is followed, because draw records drawnSelected_, which GoToContext
    // restores when the target is a file link.
    drawView();
    if (event.mouse.doubleClick) FollowLink(link, true);
    return true;
}

// lastPushed_ mirrors the last entry, so callers can avoid repeating it. historyPos_ is left
// alone; callers set it afterwards.
void HypertextView::AppendHistory(uint16_t context) {
    history_.push_back(context);
    lastPushed_ = context;
}

void HypertextView::FollowLink(int i, bool doubleClick) {
    if (i < 1 || i > LinkCount(page_)) return;
    const LinkPosition place = LinkPlace(page_, i);
    const Point at = makeGlobal({place.column - delta.x, place.line - 1 - delta.y});
    const uint16_t target = place.target;
    if (target < ctxFileLink && target != ctxBack && target != lastPushed_ &&
        !(doubleClick && target == currentContext_)) {
        AppendHistory(target);
    }
    if (target == ctxBack && historyPos_ > 0) {
        GoToHistoryEntry(historyPos_ - 1);
    } else {
        // The position becomes the last entry even if the jump started further back: with entries
        // A, B, C and position 0, a link to D gives A, B, C, D and position 3. Nothing is cut off.
        historyPos_ = historyCount() - 1;
        GoToContext(target, at);
    }
}

void HypertextView::GoToHistoryEntry(int index) {
    historyPos_ = std::clamp(index, 0, historyCount() - 1);
    GoToContext(history_[size_t(historyPos_)]);
}

// The history gets ctxBookmark itself, not the topic it stands for, so returning to the entry
// reads the bookmark file again and goes where it points then.
void HypertextView::GoToBookmark() {
    if (currentContext_ != ctxBookmark && lastPushed_ != ctxBookmark) AppendHistory(ctxBookmark);
    historyPos_ = historyCount() - 1;
    GoToContext(ctxBookmark);
}

void HypertextView::ShowTopicList() {
    const std::optional<uint16_t> chosen = RunTopicListDialog(fileName_);
    if (!chosen) return;
    const uint16_t k = *chosen;
    if (k < ctxFileLink && k != lastPushed_ && k != ctxBack) AppendHistory(k);
    if (k == ctxBack && historyPos_ >= 1) {
        GoToHistoryEntry(historyPos_ - 1);
    } else {
        historyPos_ = historyCount() - 1;
        // No link was clicked, so a pop-up gets a fixed cell.
        GoToContext(k, Point{2, 1});
    }
}

void HypertextView::GoToContext(uint16_t k, Point linkAt) {
    if (k == ctxBookmark) {
        const std::optional<BookmarkText> bookmark = ReadBookmarkFile(fileName_);
        if (!bookmark) {
            ShowAlert(CatalogueText(Msg::NoBookmark), afWarning | afOK);
            return;
        }
        k = BookmarkContext(*bookmark);
        // A bookmark marks a topic read: a file another hand wrote must not
        // make the bookmark key run commands or open a file.
        const ContextKind kind = ClassifyContext(k);
        if (kind == ContextKind::Command || kind == ContextKind::FileLink) {
            ShowAlert(HostTextString(HostText::HelpBookmarkNotATopic), {int32_t(k)},
                      afWarning | afOK);
            return;
        }
    }
    // A missing topic reads as the first one, whose lines would be run as
    // commands or taken for a file name.
    if (k >= ctxFileLink && document_.Index().Lookup(k) <= 0) {
        ShowAlert(HostTextString(HostText::HelpContextMissing), {int32_t(k), fileName_},
                  afWarning | afOK);
        return;
    }
    Point scroll{0, 0};
    if (k >= ctxFileLink || k == ctxBack) {
        selected_ = drawnSelected_;
    } else {
        HelpHost().SetLastHelpContext(k);
        if (k == currentContext_) return;
        currentContext_ = k;
        selected_ = 1;
    }
    switch (ClassifyContext(k)) {
        case ContextKind::Popup:
            scroll = delta;
            ShowPopup(k, linkAt);
            k = currentContext_;
            break;
        case ContextKind::FileLink:
            scroll = delta;
            OpenLinkedFile(k);
            k = currentContext_;
            break;
        case ContextKind::Command:
            scroll = delta;
            RunTopicCommands(k);
            k = currentContext_;
            break;
        default:
            break;
    }
    ShowPage(k, scroll);
    if (k < ctxFileLink && currentContext_ != ctxBack) currentContext_ = k;
}

void HypertextView::ShowPage(uint16_t context, Point scroll) {
    // Loaded only when the context changes, which spares a reload when the same page is shown
    // again.
    if (context != pageContext_) {
        page_ = LoadPage(document_, context);
        pageContext_ = context;
    }
    SetPageWidth(page_, size.x);
    limit.y = PageLineCount(page_);
    scrollTo(scroll.x, scroll.y);
    if (owner()) owner()->drawView();
    UpdateLimits();
    drawView();
}

void HypertextView::ShowPopup(uint16_t context, Point linkAt) {
    HelpPage note = LoadPage(document_, context);
    SetPageWidth(note, size.x);
    std::string text;
    for (int n = 1; n <= size.y; ++n) text += PageLine(note, n);
    // `linkAt` is the link's cell on the screen already: no offsets to take
    // off. The note goes from the row below, leaving the link in sight.
    ShowNote(text, linkAt.y + 1, linkAt.x, size.y, noteKind);
}

void HypertextView::OpenLinkedFile(uint16_t context) {
    if (followingLink_) return;
    HelpPage linkPage = LoadPage(document_, context);
    SetPageWidth(linkPage, size.x);
    std::string text;
    for (int n = 1; n <= size.y; ++n) {
        std::string line = PageLine(linkPage, n);
        if (!line.empty()) text = std::move(line);
    }
    followingLink_ = true;
    OpenFileLink(ParseFileLink(text), *this);
    followingLink_ = false;
}

void HypertextView::setState(uint16_t mask, bool enable) {
    Scroller::setState(mask, enable);
    UpdateCommands();
}

void HypertextView::UpdateCommands() {
    enableCommand(cmEdCopy);
    // The frame's commands belong to the selected window.
    if (!owner() || !owner()->getState(sfSelected)) return;
    const Program* app = TheApplication();
    CommandSet frameCommands;
    frameCommands.enable(cmClose);
    frameCommands.enable(cmZoom);
    frameCommands.enable(cmResize);
    // A view at least as tall as the whole program leaves no room for a frame, so close, zoom and
    // resize are turned off.
    if (app && size.y >= app->size.y)
        disableCommands(frameCommands);
    else
        enableCommands(frameCommands);
}

void HypertextView::CopyTopic() {
    SetPageWidth(page_, size.x);
    std::string text;
    try {
        text = PlainTopicText(page_);
    } catch (const std::bad_alloc&) {
        int64_t bytes = 0;
        for (int n = 1, lines = PageLineCount(page_); n <= lines; ++n)
            bytes += int64_t(PageLine(page_, n).size());
        ShowAlert(std::string(1, kCenterMark) + CatalogueText(Msg::CopyOutOfMemory),
                  {int32_t(std::min<int64_t>(bytes, INT32_MAX))}, afWarning | afOK);
        return;
    }
    HelpHost().PutOnClipboard(text);
}

void HypertextView::PrintTopic() {
    PrintService* printer = HelpHost().Printer();
    if (!printer) return;
    SetPageWidth(page_, size.x);
    printer->print(PrintableTopic(page_), PrintOrder::initialisationFirst);
}

void HypertextView::RunTopicCommands(uint16_t context) {
    const HelpPage topic = LoadPage(document_, context);
    const TopicCommands commands = ReadTopicCommands(topic);
    // A topic of follow-ups alone runs nothing: no batch file, no check of the run files.
    if (!commands.lines.empty() && !HelpHost().RunTopicCommands(commands.lines)) return;
    // The events are only queued, so GoToContext finishes its redraw before they are handled.
    // Close wins when both are asked for, and a cancelled dialog above drops both.
    if (commands.closeRequested)
        putEvent(Event::command(evCommand, cmClose));
    else if (commands.indexRequested)
        putEvent(Event::command(evCommand, cmTopicList));
}

}  // namespace vx
