/*
 * Keeps three things in step: the top-left cell on show, the two scroll bars, which may be null,
 * and the screen. A move by scrollTo or the wheel goes to syncBars, which clamps it and sets the
 * bars; a bar's own move arrives as a broadcast that handleEvent turns back into a position.
 * syncing_ tells the two apart. The text itself stays in ViewedText, which draw asks for just the
 * rows and columns in view.
 */
#include "tools/text_viewer.h"

#include <algorithm>
#include <cerrno>

#include "common/file_error_text.h"
#include "dialogs/message_box.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/host_texts.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

constexpr int kWheelLines = 3;

uint64_t ClampedSum(uint64_t position, int64_t move, uint64_t maxPosition) {
    if (move < 0) return position > uint64_t(-move) ? position - uint64_t(-move) : 0;
    return std::min(maxPosition, position + std::min<uint64_t>(uint64_t(move), maxPosition));
}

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

// Positions per bar value. It is 1 while maxPosition is below kBarRange, which makes the mapping
// exact, and 4 for a maxPosition of 3 * 2^30. The + 1 also keeps this divisor from being 0.
uint64_t BarScale::step() const {
    return maxPosition / uint64_t(kBarRange) + 1;
}

// Rounded up, so that the end has a value no earlier position shares: for 2^30 + 1 the step is 2
// and the bar ends at 2^29 + 1, while position 2^30 gives 2^29.
int BarScale::barMax() const {
    return int((maxPosition + step() - 1) / step());
}

int BarScale::valueOf(uint64_t position) const {
    if (position >= maxPosition) return barMax();
    return int(position / step());
}

// Going there and back loses what valueOf rounded off: with a step of 4, position 5 becomes value
// 1, and that becomes position 4.
uint64_t BarScale::positionOf(int value) const {
    if (value <= 0) return 0;
    return value >= barMax() ? maxPosition : std::min(maxPosition, uint64_t(value) * step());
}

TextViewer::TextViewer(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar, std::string name,
                       const HostPath& hostPath)
    : View(bounds), fileName(std::move(name)), hScrollBar(hBar), vScrollBar(vBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
    growMode = gfGrowHiX | gfGrowHiY;
    // The extent has to be known before the bars get their ranges. After a failed read it is still
    // 0 by 0, and so is each bar's range.
    readFile(hostPath);
    syncBars();
}

void TextViewer::readFile(const HostPath& hostPath) {
    loaded = true;
    ViewedText::Opening opening = ViewedText::Open(hostPath);
    if (!opening.text) {
        loaded = false;
        ReportUnreadable(fileName, opening.error);
        return;
    }
    text_ = std::move(opening.text);
    limit_ = {text_->index().longestLine, text_->lineCount()};
}

const Palette& TextViewer::getPalette() const {
    static const Palette palette{6, 7, 8, 2, 3};
    return palette;
}

// The furthest top-left that still fills the view: 100 lines in 23 rows give 77. A text that fits
// gives 0.
TextPoint TextViewer::maxDelta() const {
    const auto room = [](uint64_t extent, int shown) {
        return extent > uint64_t(std::max(shown, 0)) ? extent - uint64_t(shown) : 0;
    };
    return {room(limit_.x, size.x), room(limit_.y, size.y)};
}

void TextViewer::syncBars() {
    const TextPoint most = maxDelta();
    delta_ = {std::min(delta_.x, most.x), std::min(delta_.y, most.y)};
    // A bar's report that arrives while this is set is ignored; acting on it would round delta_
    // down to a whole step in a very long text.
    syncing_ = true;
    const auto set = [](ScrollBar* bar, uint64_t position, uint64_t maxPosition, int page) {
        if (!bar) return;
        const BarScale scale{maxPosition};
        // The page converted to bar values, but at least 1: a step larger than the page would
        // otherwise leave 0.
        const int pageStep =
            int(std::max<uint64_t>(1, uint64_t(std::max(page, 1)) / (maxPosition / kBarRange + 1)));
        bar->setParams(scale.valueOf(position), 0, scale.barMax(), pageStep, 1);
    };
    set(hScrollBar, delta_.x, most.x, size.x - 1);
    set(vScrollBar, delta_.y, most.y, size.y - 1);
    syncing_ = false;
}

void TextViewer::scrollTo(uint64_t x, uint64_t y) {
    const TextPoint before = delta_;
    delta_ = {x, y};
    syncBars();
    // Compared after the clamping, so a move against the end of the text draws nothing.
    if (delta_ != before) drawView();
}

void TextViewer::changeBounds(const Rect& bounds) {
    // The base goes first because maxDelta reads the size: a taller view lowers the maximum, and
    // syncBars then pulls the position back.
    View::changeBounds(bounds);
    syncBars();
}

void TextViewer::draw() {
    const uint8_t color = mapColor(4);
    const std::vector<std::string> rows =
        text_ ? text_->shownRows(delta_.y, size.y, delta_.x, size.x) : std::vector<std::string>{};
    DrawBuffer line(size.x);
    for (int y = 0; y < size.y; ++y) {
        // Blanks first: a row may be shorter than the view, and there may be fewer rows than lines
        // on screen.
        line.moveChar(0, ' ', color, size.x);
        if (size_t(y) < rows.size()) line.moveStr(0, rows[size_t(y)], color);
        writeLine(0, y, size.x, 1, line);
    }
}

void TextViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    // The null test matters because a bar may be null as well: a broadcast without a sender would
    // match it, and its value would then be read.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && !syncing_ &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        const TextPoint most = maxDelta();
        TextPoint now = delta_;
        if (event.message.infoPtr == hScrollBar)
            now.x = BarScale{most.x}.positionOf(hScrollBar->value);
        if (event.message.infoPtr == vScrollBar)
            now.y = BarScale{most.y}.positionOf(vScrollBar->value);
        if (now != delta_) {
            // The bar already holds this value, so only the view has to follow.
            delta_ = now;
            drawView();
        }
    } else if (event.what == evMouseWheel) {
        scrollTo(delta_.x,
                 ClampedSum(delta_.y, int64_t(event.mouse.wheel) * kWheelLines, maxDelta().y));
        clearEvent(event);
    }
}

bool TextViewer::valid(uint16_t) {
    return loaded;
}

}  // namespace vx
