/*
 * Shows a text file in a scrolling view, searches it and follows it as it grows. The state turns
 * on delta_, the top-left cell, and limit_, the text's extent: takeIndex() copies the extent from
 * the index, syncBars() clamps delta_ to it and sets the bars, and draw() asks the text for the
 * rows on show. draw() also starts the idle indexing, whose steps update the extent and end a
 * WaitBox once its line is reached. Code that needs the end of the text calls waitForLine(), then
 * takeIndex(), and only then scrolls.
 */
#include "tools/text_viewer.h"

#include <algorithm>
#include <cerrno>
#include <functional>

#include "catalogue/host_texts.h"
#include "catalogue/string_format.h"
#include "common/file_error_text.h"
#include "common/shell_commands.h"
#include "dialogs/message_box.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/program.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

constexpr int kWheelLines = 3;
// The first lines of any file come from this much, a step of the index
// that follows from about this much more (a millisecond or so).
constexpr uint64_t kFirstIndexBytes = 256 * 1024;
constexpr uint64_t kIndexStepBytes = 1024 * 1024;
// A search reads this much a step; a search that takes longer than
// kSearchAtOnceMs goes on in a box.
constexpr uint64_t kSearchStepBytes = 4 * 1024 * 1024;
constexpr uint64_t kSearchAtOnceMs = 150;
// Where no watch tells of a change, a followed file is looked at this often.
constexpr uint64_t kFollowLookMs = 500;
// A Ctrl+letter key arrives as the letter's place in the alphabet: F is 6, L is 12, Q is 17.
constexpr uint8_t kCtrlF = 0x06, kCtrlL = 0x0C, kCtrlQ = 0x11;

// Stops at 0 and at maxPosition instead of wrapping: from 2, a move of -3 gives 0; from 10, a move
// of 3 with a maximum of 12 gives 12. The move is itself capped at maxPosition before the
// addition, so that a huge one cannot overflow the sum.
uint64_t ClampedSum(uint64_t position, int64_t move, uint64_t maxPosition) {
    if (move < 0) return position > uint64_t(-move) ? position - uint64_t(-move) : 0;
    return std::min(maxPosition, position + std::min<uint64_t>(uint64_t(move), maxPosition));
}

// These three errors get the text for something that is not a regular file; any other error gets
// the general one. Both carry the file name and the reason.
void ReportUnreadable(const std::string& fileName, int error) {
    const std::string reason = FileErrorReason(error);
    if (error == EISDIR || error == EINVAL || error == ENXIO) {
        ShowAlert(HostTextString(HostText::ViewerNotRegularFile), {fileName, reason},
                  afError | afOK);
        return;
    }
    ShowAlert("Cannot open file %s.\r\n" + HostTextString(HostText::ViewerCannotOpenReason),
              {fileName, reason}, afError | afOK);
}

}  // namespace

// Positions per bar value. It is 1 while maxPosition is below kBarRange (2^30) and grows from
// there: 3 * 2^30 gives 4. The + 1 also keeps it from being 0, as the other methods divide by it.
uint64_t BarScale::step() const {
    return maxPosition / uint64_t(kBarRange) + 1;
}

// Rounds up, so that a last, partial step has a value of its own. As step() is greater than
// maxPosition / kBarRange, the result is at most kBarRange and fits an int.
int BarScale::barMax() const {
    return int((maxPosition + step() - 1) / step());
}

// Rounds down, so that only maxPosition itself puts the bar at its end: with a maximum of 2^30 + 1
// the step is 2, position 2^30 gives 2^29 and the last position gives 2^29 + 1.
int BarScale::valueOf(uint64_t position) const {
    if (position >= maxPosition) return barMax();
    return int(position / step());
}

// Between the ends this gives the first position of a step, so a position sent through valueOf()
// and back may come out up to step() - 1 lower.
uint64_t BarScale::positionOf(int value) const {
    if (value <= 0) return 0;
    return value >= barMax() ? maxPosition : std::min(maxPosition, uint64_t(value) * step());
}

TextViewer::TextViewer(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar, std::string name,
                       const HostPath& hostPath, ViewerSearchHost* searchHost)
    : View(bounds),
      fileName(std::move(name)),
      hScrollBar(hBar),
      vScrollBar(vBar),
      hostPath_(hostPath),
      searchHost_(searchHost) {
    options |= ofSelectable;
    // Moves of the scroll bars arrive as broadcasts, which handleEvent() turns into a new delta_.
    eventMask |= evBroadcast;
    growMode = gfGrowHiX | gfGrowHiY;
    readFile(hostPath);
    syncBars();
}

// On failure text_ stays null and limit_ stays zero, which is why the other methods test text_
// before they use it.
void TextViewer::readFile(const HostPath& hostPath) {
    loaded = true;
    ViewedText::Opening opening = ViewedText::Open(hostPath, kFirstIndexBytes);
    if (!opening.text) {
        loaded = false;
        ReportUnreadable(fileName, opening.error);
        return;
    }
    text_ = std::move(opening.text);
    limit_ = {text_->index().longestLine, text_->estimatedLineCount()};
}

// watcher_ is set only while the file is followed; the program must not go on calling a view that
// is gone.
TextViewer::~TextViewer() {
    if (watcher_) watcher_->removeWatch(*this);
}

// The estimated line count can fall as well as rise while the index is made, so syncBars() may
// have to pull delta_ back.
void TextViewer::takeIndex() {
    const TextPoint before = limit_;
    limit_ = {text_->index().longestLine, text_->estimatedLineCount()};
    if (limit_ != before) syncBars();
}

// Returns true while there is more to index. It can find the index already whole, as search() and
// finishIndex() index too.
bool TextViewer::idleStep() {
    if (!text_ || text_->indexed()) {
        idleIndex_.finished();
        return false;
    }
    // Taken before indexMore() changes them, to tell below whether rows on show were still missing
    // or the encoding has changed.
    const uint64_t linesBefore = text_->index().lineCount;
    const bool utf8Before = text_->index().utf8;
    const bool done = text_->indexMore(kIndexStepBytes);
    takeIndex();
    // Cells counted as UTF-8 are wrong for bytes (an ASCII text sought has
    // the same bytes either way).
    if (match_ && text_->index().utf8 != utf8Before)
        match_ = text_->placeOf(match_->offset, matchSought_);
    // Rows past the end of the index so far show now, and all of them
    // change when the text turns out not to be UTF-8.
    if (delta_.y + uint64_t(std::max(textRows(), 0)) >= linesBefore ||
        text_->index().utf8 != utf8Before)
        drawView();
    if (waitBox_ && (done || text_->index().lineCount > waitedLine_)) waitBox_->end();
    if (!done) return true;
    idleIndex_.finished();  // removed by the program as this step ends
    if (text_->indexError() != 0) ReportUnreadable(fileName, text_->indexError());
    return false;
}

void TextViewer::finishIndex() {
    if (!text_ || text_->indexed()) return;
    // The rest is indexed in one call below, which leaves the idle steps nothing to do.
    idleIndex_.stop();
    text_->indexMore(UINT64_MAX);
    takeIndex();
    drawView();
}

// Lets the idle steps do the indexing while the box runs its events; idleStep() ends the box
// through waitBox_. Without a program there are no events to wait in, so the whole text is indexed
// at once. A true result also covers a viewer without text.
bool TextViewer::waitForLine(uint64_t line) {
    if (!text_ || text_->indexed() || line < text_->index().lineCount) return true;
    Program* app = TheApplication();
    if (!app) {
        finishIndex();
        return true;
    }
    idleIndex_.start();
    WaitBox box(FormatString(HostTextString(HostText::ViewerIndexWait), {fileName}));
    waitBox_ = &box;
    // Must be set before the box runs, since idleStep() compares the index with it.
    waitedLine_ = line;
    const bool ended = box.run();
    // The box is a local of this call, and later idle steps must not reach for it.
    waitBox_ = nullptr;
    return ended && (text_->indexed() || line < text_->index().lineCount);
}

void TextViewer::search(const ViewedText::Sought& sought) {
    if (!text_ || !searchHost_) return;
    // Its bytes depend on the encoding, which only the whole text settles.
    const bool ascii = std::all_of(sought.text.begin(), sought.text.end(),
                                   [](char c) { return uint8_t(c) < 0x80; });
    if (!ascii && !waitForLine(UINT64_MAX)) return;
    // After the match on show, so that the next search finds the next one.
    const bool matchShown = match_ && match_->line >= delta_.y &&
                            match_->line < delta_.y + uint64_t(std::max(textRows(), 1));
    // Starting one byte past the match lets overlapping matches be found: "aa" in "aaa" is found
    // at 0, then at 1. A match scrolled out of view is ignored, and the search starts at the top
    // line. An empty text is marked as ended from the outset.
    ViewedText::Scan scan;
    scan.next = matchShown ? match_->offset + 1 : text_->offsetOfLine(delta_.y);
    scan.ended = sought.text.empty();
    // Then the lines up to the match are indexed.
    const std::function<bool()> step = [&] {
        // A step returns true when the search is over. It first scans for the match, then indexes
        // until the indexed bytes go past the match's offset, which its line and column are worked
        // out from.
        if (!text_->findMore(scan, sought, kSearchStepBytes)) return false;
        const auto reached = [&] {
            return text_->indexed() || text_->indexedBytes() > *scan.found;
        };
        if (!scan.found || reached()) return true;
        text_->indexMore(kIndexStepBytes);
        return reached();
    };
    // A search that takes longer goes on between events, in a box.
    Program* app = TheApplication();
    // The clock is looked at only between steps, so at least one step runs. Without a program the
    // loop goes on until the search is done.
    const uint64_t start = app ? app->currentTime() : 0;
    bool done = false;
    while (!(done = step()) && (!app || app->currentTime() - start < kSearchAtOnceMs)) {
    }
    // When the user gives up, the former match and the position stay as they were.
    if (!done && !RunStepsInWaitBox(FormatString(HostTextString(HostText::ViewerSearchWait),
                                                 {sought.text, fileName}),
                                    step))
        return;
    if (!scan.found) {
        searchHost_->reportNotFound(sought.text);
        return;
    }
    const uint64_t at = *scan.found;
    // The extent must take in the match's line before scrollTo(), which clamps to it.
    takeIndex();
    match_ = text_->placeOf(at, sought);
    matchSought_ = sought;
    const uint64_t rows = uint64_t(std::max(textRows(), 1)),
                   columns = uint64_t(std::max(size.x, 1));
    uint64_t y = delta_.y, x = delta_.x;
    // The view moves only if the match is not wholly on show. With 80 columns, a match at column
    // 70 of width 5 is shown from column 0, one at column 100 from column 100.
    if (match_->line < y || match_->line >= y + rows) y = match_->line;
    if (match_->column < x || match_->column + match_->width > x + columns)
        x = match_->column + match_->width <= columns ? 0 : match_->column;
    scrollTo(x, y);
    // scrollTo() draws only when the position changes; a match already on show still needs its
    // highlight.
    drawView();
}

void TextViewer::askAndSearch() {
    if (!searchHost_) return;
    if (const std::optional<ViewedText::Sought> sought = searchHost_->askFind()) search(*sought);
}

void TextViewer::searchAgain() {
    if (searchHost_) search(searchHost_->lastFind());
}

void TextViewer::showEnd() {
    scrollTo(delta_.x, maxDelta().y);
    drawView();  // the last line may have grown where it stands
}

// The whole text is indexed first, since until then the place of its last line is a guess. If the
// user gives up that wait, nothing has been changed for following yet.
void TextViewer::startFollowing() {
    Program* app = TheApplication();
    if (!text_ || !app || !waitForLine(UINT64_MAX)) return;
    takeIndex();
    match_.reset();
    if (!fileWatch_) fileWatch_ = FileWatch::Open();
    // The watch is set before lookAtFile() below, so that a write between the two is not missed.
    // Without a watch, watching_ stays false and nextLook() asks for looks by time.
    watching_ = fileWatch_ && fileWatch_->watch(hostPath_.value);
    if (watching_) fileWatch_->takeNews();  // older news is no news: the file is looked at now
    lastLook_ = app->currentTime();
    // Set before lookAtFile(), which may end in stopFollowing(); that needs watcher_ to take the
    // view off the program's list.
    watcher_ = app;
    app->addWatch(*this);
    following_ = true;
    lookAtFile();  // what was written since the file was read
    showEnd();
}

void TextViewer::stopFollowing() {
    if (watcher_) watcher_->removeWatch(*this);
    watcher_ = nullptr;
    if (fileWatch_) fileWatch_->stop();
    watching_ = false;
    following_ = false;
    // Clearing the notice gives its row back to the text, so the largest delta_ changes and the
    // bars must be set again before drawing.
    if (!notice_.empty()) {
        notice_.clear();
        syncBars();
        drawView();
    }
}

int TextViewer::watchedDescriptor() const {
    return watching_ ? fileWatch_->descriptor() : -1;
}

// No time is asked for while a watch reports changes. Otherwise a look at 2000 ms makes the next
// one due at 2500.
std::optional<uint64_t> TextViewer::nextLook() const {
    if (watching_) return std::nullopt;
    return lastLook_ + kFollowLookMs;
}

// With a watch, the file is looked at only when there is news of it; without one, on each call.
void TextViewer::lookNow() {
    if (watcher_) lastLook_ = watcher_->currentTime();
    if (!watching_ || fileWatch_->takeNews()) lookAtFile();
}

void TextViewer::lookAtFile() {
    // A wait for the index runs events, this watch's news among them.
    if (looking_) return;
    looking_ = true;
    // The name may by now stand for another file, as after a rotation; the open text would then
    // never show what is written to the new one.
    if (!text_->isAt(hostPath_)) {
        readAgain();
    } else {
        switch (text_->readOnward(kFirstIndexBytes)) {
            case ViewedText::Onward::Same:
                break;
            case ViewedText::Onward::Cut:
                readAgain();
                break;
            case ViewedText::Onward::Grew:
                takeIndex();
                showEndOnceIndexed();
                break;
        }
    }
    looking_ = false;
}

void TextViewer::showEndOnceIndexed() {
    if (!waitForLine(UINT64_MAX)) {
        stopFollowing();
        return;
    }
    takeIndex();
    showEnd();
}

// Replaces the text and everything that was worked out from the old one. While the name is
// missing, the old text stays on show and a later look tries again; any other error ends the
// following.
void TextViewer::readAgain() {
    ViewedText::Opening opening = ViewedText::Open(hostPath_, kFirstIndexBytes);
    if (!opening.text) {
        // Gone for now (a rotation between its two steps): its directory
        // tells when a file of its name comes.
        if (opening.error == ENOENT) return;
        stopFollowing();
        ReportUnreadable(fileName, opening.error);
        return;
    }
    text_ = std::move(opening.text);
    // The match holds an offset, line and column of the old text.
    match_.reset();
    if (watching_) watching_ = fileWatch_->watch(hostPath_.value);  // the new file's news
    notice_ = FormatString(HostTextString(HostText::ViewerFollowReadAgain), {fileName});
    delta_ = {};
    takeIndex();
    // takeIndex() sets the bars only if the extent changed, but here the notice's row and the
    // reset of delta_ call for it in any case.
    syncBars();
    showEndOnceIndexed();
}

void TextViewer::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    // Other state changes must leave the two commands alone; they follow the active state only.
    if ((mask & sfActive) == 0 || !searchHost_) return;
    for (const uint16_t command : {cmEdFind, cmEdSearchAgain}) {
        if (enable) {
            enableCommand(command);
        } else {
            disableCommand(command);
        }
    }
}

const Palette& TextViewer::getPalette() const {
    static const Palette palette{6, 7, 8, 2, 3};
    return palette;
}

// Can be 0, when the notice takes the only row; callers that need a row raise it to 1.
int TextViewer::textRows() const {
    return notice_.empty() ? size.y : std::max(size.y - 1, 0);
}

// The largest top-left that still fills the view: 100 lines in 25 rows give 75. A text smaller
// than the view gives 0, where a plain unsigned subtraction would wrap.
TextPoint TextViewer::maxDelta() const {
    const auto room = [](uint64_t extent, int shown) {
        return extent > uint64_t(std::max(shown, 0)) ? extent - uint64_t(shown) : 0;
    };
    return {room(limit_.x, size.x), room(limit_.y, textRows())};
}

void TextViewer::syncBars() {
    const TextPoint most = maxDelta();
    delta_ = {std::min(delta_.x, most.x), std::min(delta_.y, most.y)};
    syncing_ = true;
    const auto set = [](ScrollBar* bar, uint64_t position, uint64_t maxPosition, int page) {
        if (!bar) return;
        const BarScale scale{maxPosition};
        // A page in bar values, by the same divisor as BarScale: 24 rows at 4 lines a value make
        // 6. It is kept at 1 or more so that paging still moves.
        const int pageStep =
            int(std::max<uint64_t>(1, uint64_t(std::max(page, 1)) / (maxPosition / kBarRange + 1)));
        bar->setParams(scale.valueOf(position), 0, scale.barMax(), pageStep, 1);
    };
    set(hScrollBar, delta_.x, most.x, size.x - 1);
    set(vScrollBar, delta_.y, most.y, textRows() - 1);
    syncing_ = false;
}

// Takes any position, since syncBars() clamps it; the comparison comes after that, so a move
// against the end of the text draws nothing.
void TextViewer::scrollTo(uint64_t x, uint64_t y) {
    const TextPoint before = delta_;
    delta_ = {x, y};
    syncBars();
    if (delta_ != before) drawView();
}

// A larger view lowers the largest delta_, so the text may have to move back.
void TextViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    syncBars();
}

void TextViewer::draw() {
    // The first screen is on its way: the rest of the index follows
    // between events, without waiting for one.
    if (text_ && !text_->indexed()) idleIndex_.start();
    const uint8_t color = mapColor(4);
    const int top = size.y - textRows();  // the notice's row
    const std::vector<std::string> rows =
        text_ ? text_->shownRows(delta_.y, textRows(), delta_.x, size.x)
              : std::vector<std::string>{};
    DrawBuffer line(size.x);
    if (top > 0) {
        line.moveChar(0, ' ', mapColor(5), size.x);
        line.moveStr(0, notice_, mapColor(5));
        writeLine(0, 0, size.x, 1, line);
    }
    for (int y = 0; y < textRows(); ++y) {
        // The one buffer serves all rows, so it is blanked first; a short row, or one past the end
        // of the text, would otherwise keep cells of the row before.
        line.moveChar(0, ' ', color, size.x);
        if (size_t(y) < rows.size()) line.moveStr(0, rows[size_t(y)], color);
        if (match_ && match_->line == delta_.y + uint64_t(y)) {
            // Only the part of the match within the shown columns is coloured: with delta_.x at
            // 10, a match at column 8 of width 5 colours cells 0 to 2. Wholly outside, from is not
            // below to and the loop does not run.
            const uint64_t from = std::max(match_->column, delta_.x);
            const uint64_t to =
                std::min(match_->column + match_->width, delta_.x + uint64_t(size.x));
            for (uint64_t x = from; x < to; ++x) line.putAttribute(int(x - delta_.x), mapColor(2));
        }
        writeLine(0, top + y, size.x, 1, line);
    }
}

void TextViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evKeyDown) {
        const auto c = uint8_t(event.keyDown.keyCode & 0xFF);
        // The key after Ctrl+Q is used up whatever it is, so that it does not also act as a
        // command of its own.
        if (quickPrefix_) {
            quickPrefix_ = false;
            if (c == 'F' || c == 'f' || c == kCtrlF) askAndSearch();
            clearEvent(event);
            return;
        }
        if (c == kCtrlQ || c == kCtrlL || c == 'F') {
            if (c == kCtrlQ) quickPrefix_ = true;
            if (c == kCtrlL) searchAgain();
            if (c == 'F') startFollowing();
            clearEvent(event);
            return;
        }
    }
    if (event.what == evCommand &&
        (event.message.command == cmEdFind || event.message.command == cmEdSearchAgain) &&
        searchHost_) {
        if (event.message.command == cmEdFind) {
            askAndSearch();
        } else {
            searchAgain();
        }
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && !syncing_ &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        TextPoint most = maxDelta();
        TextPoint now = delta_;
        if (event.message.infoPtr == hScrollBar)
            now.x = BarScale{most.x}.positionOf(hScrollBar->value);
        if (event.message.infoPtr == vScrollBar) {
            // Both are taken before any wait, because takeIndex() in the idle steps changes the
            // extent and moves the bar.
            const int value = vScrollBar->value;
            const bool toEnd = value >= BarScale{most.y}.barMax();
            now.y = BarScale{most.y}.positionOf(value);
            // The extent is a guess until the index is made: a move past
            // the lines indexed waits for them.
            const uint64_t lastShown = now.y + uint64_t(std::max(textRows(), 1)) - 1;
            if (text_ && !text_->indexed() && (toEnd || lastShown >= text_->index().lineCount)) {
                if (!waitForLine(toEnd ? UINT64_MAX : lastShown)) {
                    syncBars();  // the bar back where the text is
                    clearEvent(event);
                    return;
                }
                takeIndex();
                most = maxDelta();
                // The wait replaced the guessed extent by a better one: a move to the end goes to
                // the real last line, any other is clamped to the new extent.
                now.y = toEnd ? most.y : std::min(now.y, most.y);
                now.x = std::min(now.x, most.x);
                syncBars();
            }
        }
        if (now != delta_) {
            delta_ = now;
            drawView();
        }
    } else if (event.what == evMouseWheel) {
        scrollTo(delta_.x,
                 ClampedSum(delta_.y, int64_t(event.mouse.wheel) * kWheelLines, maxDelta().y));
        clearEvent(event);
    }
}

// The answer is the same for every command and rests on the first opening alone; a failed
// readAgain() does not change loaded.
bool TextViewer::valid(uint16_t) {
    return loaded;
}

}  // namespace vx
