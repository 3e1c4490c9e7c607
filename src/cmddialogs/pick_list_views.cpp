#include "cmddialogs/pick_list_views.h"

#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/event.h"

namespace vx {
namespace {

constexpr uint8_t kMarkChar = 16;

}  // namespace

// --- PickValueList ---

PickValueList::PickValueList(const Rect& bounds, ScrollBar* scrollBar,
                             std::shared_ptr<const PickValueSet> values)
    : IncrementalListBox(bounds, 1, scrollBar), values_(std::move(values)) {
    setRange(int(values_->size()));
}

std::string PickValueList::getText(int item, int maxLen) const {
    if (item < 0 || item >= int(values_->size())) return {};
    return std::string((*values_)[std::size_t(item)].substr(0, std::size_t(std::max(maxLen, 0))));
}

std::string_view PickValueList::focusedValue() const {
    return focused >= 0 && focused < int(values_->size()) ? (*values_)[std::size_t(focused)]
                                                          : std::string_view();
}

int PickValueList::searchIndex(const std::string& text, bool) const {
    return int(values_->lowerBoundUpper(Cp437UpperCase(text)));
}

// --- MultiPickList ---

MultiPickList::MultiPickList(const Rect& bounds, ScrollBar* scrollBar,
                             std::shared_ptr<const PickValueSet> values)
    : ListViewer(bounds, 1, scrollBar), values_(std::move(values)), marked_(values_->size()) {
    setRange(int(values_->size()));
}

std::string MultiPickList::getText(int item, int maxLen) const {
    if (item < 0 || item >= int(values_->size())) return {};
    return std::string((*values_)[std::size_t(item)].substr(0, std::size_t(std::max(maxLen, 0))));
}

void MultiPickList::drawItem(DrawBuffer& line, int item, int x, int width, uint8_t color) const {
    if (isSelected(item)) line.putChar(x, kMarkChar);
    ListViewer::drawItem(line, item, x, width, color);
}

bool MultiPickList::isSelected(int item) const {
    return item >= 0 && item < int(marked_.size()) && marked_[std::size_t(item)];
}

void MultiPickList::selectItem(int item) {
    if (item < 0 || item >= int(values_->size())) return;
    const std::size_t at = std::size_t(item);
    marked_[at] = !marked_[at];
    if (marked_[at])
        marks_.push_back(item);
    else
        std::erase(marks_, item);
    drawView();
}

void MultiPickList::handleEvent(Event& event) {
    if (event.what == evKeyDown &&
        (event.keyDown.charCode() == '+' || event.keyDown.charCode() == '-')) {
        if (event.keyDown.charCode() == '-') {
            marks_.clear();
            std::fill(marked_.begin(), marked_.end(), false);
        } else {
            for (std::size_t k = 0; k < values_->size(); ++k) {
                if (marked_[k]) continue;
                marked_[k] = true;
                marks_.push_back(int(k));
            }
        }
        drawView();
        clearEvent(event);
        return;
    }
    ListViewer::handleEvent(event);
}

std::vector<std::string_view> MultiPickList::markedValues() const {
    std::vector<std::string_view> out;
    out.reserve(marks_.size());
    for (int item : marks_) out.push_back((*values_)[std::size_t(item)]);
    return out;
}

}  // namespace vx
