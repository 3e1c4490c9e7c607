#include "tools/text_viewer.h"

#include <algorithm>
#include <cerrno>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "common/file_error_text.h"
#include "dialogs/message_box.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/program.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

constexpr int kWheelLines = 3;
// The first lines of any file come from this much, a step of the index
// that follows from about this much more (a millisecond or so).
constexpr uint64_t kFirstIndexBytes = 256 * 1024;
constexpr uint64_t kIndexStepBytes = 1024 * 1024;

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

uint64_t BarScale::step() const {
    return maxPosition / uint64_t(kBarRange) + 1;
}

int BarScale::barMax() const {
    return int((maxPosition + step() - 1) / step());
}

int BarScale::valueOf(uint64_t position) const {
    if (position >= maxPosition) return barMax();
    return int(position / step());
}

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
    readFile(hostPath);
    syncBars();
}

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

TextViewer::~TextViewer() {
    stopIdleIndex();
}

void TextViewer::stopIdleIndex() {
    if (idleIndexer_) idleIndexer_->removeIdleWork(*this);
    idleIndexer_ = nullptr;
}

void TextViewer::takeIndex() {
    const TextPoint before = limit_;
    limit_ = {text_->index().longestLine, text_->estimatedLineCount()};
    if (limit_ != before) syncBars();
}

bool TextViewer::idleStep() {
    if (!text_ || text_->indexed()) {
        idleIndexer_ = nullptr;
        return false;
    }
    const uint64_t linesBefore = text_->index().lineCount;
    const bool utf8Before = text_->index().utf8;
    const bool done = text_->indexMore(kIndexStepBytes);
    takeIndex();
    // Rows past the end of the index so far show now, and all of them
    // change when the text turns out not to be UTF-8.
    if (delta_.y + uint64_t(std::max(size.y, 0)) >= linesBefore ||
        text_->index().utf8 != utf8Before)
        drawView();
    if (waitBox_ && (done || text_->index().lineCount > waitedLine_)) waitBox_->endModal(cmOK);
    if (!done) return true;
    idleIndexer_ = nullptr;  // removed by the program as this step ends
    if (text_->indexError() != 0) ReportUnreadable(fileName, text_->indexError());
    return false;
}

void TextViewer::finishIndex() {
    if (!text_ || text_->indexed()) return;
    stopIdleIndex();
    text_->indexMore(UINT64_MAX);
    takeIndex();
    drawView();
}

bool TextViewer::waitForLine(uint64_t line) {
    if (!text_ || text_->indexed() || line < text_->index().lineCount) return true;
    Program* app = TheApplication();
    if (!app) {
        finishIndex();
        return true;
    }
    if (!idleIndexer_) {
        idleIndexer_ = app;
        app->addIdleWork(*this);
    }
    const std::string message = FormatString(HostTextString(HostText::ViewerIndexWait), {fileName});
    const int width = std::min<int>(int(message.size()) + 6, std::max(app->size.x, 24));
    auto box = std::make_unique<Dialog>(Rect(0, 0, width, 5), CatalogueText(Msg::Information));
    box->options |= ofCentered;
    box->insert(new StaticText(Rect(1, 2, width - 1, 3), "\x03" + message));
    waitBox_ = box.get();
    waitedLine_ = line;
    Group* owner = app->desktop() ? static_cast<Group*>(app->desktop()) : app;
    const uint16_t result = owner->execView(box.get());
    waitBox_ = nullptr;
    return result != cmCancel && (text_->indexed() || line < text_->index().lineCount);
}

const Palette& TextViewer::getPalette() const {
    static const Palette palette{6, 7, 8, 2, 3};
    return palette;
}

TextPoint TextViewer::maxDelta() const {
    const auto room = [](uint64_t extent, int shown) {
        return extent > uint64_t(std::max(shown, 0)) ? extent - uint64_t(shown) : 0;
    };
    return {room(limit_.x, size.x), room(limit_.y, size.y)};
}

void TextViewer::syncBars() {
    const TextPoint most = maxDelta();
    delta_ = {std::min(delta_.x, most.x), std::min(delta_.y, most.y)};
    syncing_ = true;
    const auto set = [](ScrollBar* bar, uint64_t position, uint64_t maxPosition, int page) {
        if (!bar) return;
        const BarScale scale{maxPosition};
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
    if (delta_ != before) drawView();
}

void TextViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    syncBars();
}

void TextViewer::draw() {
    // The first screen is on its way: the rest of the index follows
    // between events, without waiting for one.
    if (text_ && !text_->indexed() && !idleIndexer_) {
        if (Program* program = TheApplication()) {
            idleIndexer_ = program;
            program->addIdleWork(*this);
        }
    }
    const uint8_t color = mapColor(4);
    const std::vector<std::string> rows =
        text_ ? text_->shownRows(delta_.y, size.y, delta_.x, size.x) : std::vector<std::string>{};
    DrawBuffer line(size.x);
    for (int y = 0; y < size.y; ++y) {
        line.moveChar(0, ' ', color, size.x);
        if (size_t(y) < rows.size()) line.moveStr(0, rows[size_t(y)], color);
        writeLine(0, y, size.x, 1, line);
    }
}

void TextViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && !syncing_ &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        TextPoint most = maxDelta();
        TextPoint now = delta_;
        if (event.message.infoPtr == hScrollBar)
            now.x = BarScale{most.x}.positionOf(hScrollBar->value);
        if (event.message.infoPtr == vScrollBar) {
            const int value = vScrollBar->value;
            const bool toEnd = value >= BarScale{most.y}.barMax();
            now.y = BarScale{most.y}.positionOf(value);
            // The extent is a guess until the index is made: a move past
            // the lines indexed waits for them.
            const uint64_t lastShown = now.y + uint64_t(std::max(size.y, 1)) - 1;
            if (text_ && !text_->indexed() && (toEnd || lastShown >= text_->index().lineCount)) {
                if (!waitForLine(toEnd ? UINT64_MAX : lastShown)) {
                    syncBars();  // the bar back where the text is
                    clearEvent(event);
                    return;
                }
                takeIndex();
                most = maxDelta();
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

bool TextViewer::valid(uint16_t) {
    return loaded;
}

}  // namespace vx
