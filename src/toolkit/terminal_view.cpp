/*
 * Stores text as a deque of lines and shows the part the scroller's delta selects. write() splits
 * its input character by character, trims from the front when the byte count passes capacity_,
 * then sets the scroll limits and moves to the bottom. lineOpen_ and lastWasCr_ survive between
 * calls, so a line or a CR LF pair may be split over two writes. used_ has to change with each
 * edit of lines_, since trim() relies on it.
 */
#include "toolkit/terminal_view.h"

#include <algorithm>

namespace vx {
namespace {

constexpr size_t kLineEndBytes = 2;

}  // namespace

TerminalView::TerminalView(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                           size_t bufferSize)
    : Scroller(bounds, hScrollBar, vScrollBar), capacity_(std::max<size_t>(bufferSize, 16)) {}

void TerminalView::clear() {
    lines_.clear();
    used_ = 0;
    lineOpen_ = false;
    lastWasCr_ = false;
    setLimit(0, 0);
    scrollTo(0, 0);
}

void TerminalView::addLine(std::string text) {
    used_ += text.size() + kLineEndBytes;
    lines_.push_back(std::move(text));
}

void TerminalView::trim() {
    while (used_ > capacity_ && lines_.size() > 1) {
        used_ -= lines_.front().size() + kLineEndBytes;
        lines_.pop_front();
    }
    if (used_ > capacity_ && !lines_.empty()) {
        // One line longer than the whole buffer keeps its end.
        std::string& only = lines_.front();
        // The constructor's minimum capacity of 16 keeps this subtraction from wrapping. With
        // capacity 16, a line of 20 characters loses its first 6 and keeps 14.
        const size_t keep = capacity_ - kLineEndBytes;
        only.erase(0, only.size() - std::min(keep, only.size()));
        used_ = only.size() + kLineEndBytes;
    }
}

void TerminalView::write(std::string_view text) {
    for (const char c : text) {
        // The CR already closed the line, so the LF of a pair must not open an empty one.
        if (c == '\n' && lastWasCr_) {
            lastWasCr_ = false;
            continue;
        }
        lastWasCr_ = c == '\r';
        if (!lineOpen_) {
            addLine({});
            lineOpen_ = true;
        }
        if (c == '\r' || c == '\n') {
            lineOpen_ = false;
            continue;
        }
        std::string& last = lines_.back();
        if (c == '\t') {
            // A tab at length 3 pads to 8, and one at length 8 pads to 16.
            const size_t to = (last.size() / 8 + 1) * 8;
            used_ += to - last.size();
            last.resize(to, ' ');
        } else {
            last.push_back(c);
            ++used_;
        }
        if (used_ > capacity_) trim();
    }
    trim();
    int widest = 0;
    for (const std::string& l : lines_) widest = std::max(widest, int(l.size()));
    setLimit(widest, int(lines_.size()));
    scrollTo(delta.x, std::max(int(lines_.size()) - size.y, 0));
}

void TerminalView::draw() {
    const uint8_t color = mapColor(1);
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer row(size.x);
        row.moveChar(0, ' ', color, size.x);
        const int index = delta.y + y;
        if (index < int(lines_.size())) {
            const std::string& text = lines_[size_t(index)];
            if (delta.x < int(text.size()))
                row.moveStr(0, std::string_view(text).substr(size_t(delta.x)), color);
        }
        writeLine(0, y, size.x, 1, row);
    }
}

}  // namespace vx
