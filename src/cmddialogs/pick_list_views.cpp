/*
 * Puts the values of the PICKLIST lists in one order and reads the user's choice back from them.
 * The lists do not sort: values must have gone through SortPickValues before a constructor gets
 * them, since the type-ahead of PickValueList is a binary search over that order. The single list
 * answers with the focused value. The multiple list answers with its marks, held twice: as a
 * sequence in marking order and as flags by index for drawing and toggling.
 */
#include "cmddialogs/pick_list_views.h"

#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/event.h"

namespace vx {
namespace {

constexpr uint8_t kMarkChar = 16;

// Under these rules "abc" sorts before "ABD", while "ABC" sorts before "abc" because its bytes are
// smaller.
bool PickOrderLess(const std::string& aKey, const std::string& a, const std::string& bKey,
                   const std::string& b) {
    return aKey != bKey ? aKey < bKey : a < b;
}

}  // namespace

void SortPickValues(std::vector<std::string>& values) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(values.size());
    // The key is built before the pair's constructor moves the value away; std::move by itself
    // takes nothing.
    for (std::string& value : values) keyed.emplace_back(Cp437UpperCase(value), std::move(value));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return PickOrderLess(a.first, a.second, b.first, b.second);
    });
    for (std::size_t k = 0; k < keyed.size(); ++k) values[k] = std::move(keyed[k].second);
}

// --- PickValueList ---

PickValueList::PickValueList(const Rect& bounds, ScrollBar* scrollBar,
                             std::vector<std::string> values)
    : IncrementalListBox(bounds, 1, scrollBar), values_(std::move(values)) {
    setRange(int(values_.size()));
}

std::string PickValueList::getText(int item, int maxLen) const {
    if (item < 0 || item >= int(values_.size())) return {};
    // A negative maxLen would turn into a huge size_t and return the whole value, hence the lower
    // bound of 0.
    return values_[std::size_t(item)].substr(0, std::size_t(std::max(maxLen, 0)));
}

const std::string& PickValueList::focusedValue() const {
    static const std::string kNone;
    return focused >= 0 && focused < int(values_.size()) ? values_[std::size_t(focused)] : kNone;
}

// Gives the first index whose upper-cased value is not below the typed text: over Apple, banana,
// Cherry, "b" gives 1 and "z" gives 3, one past the last item.
int PickValueList::searchIndex(const std::string& text, bool) const {
    const std::string key = Cp437UpperCase(text);
    const auto at = std::lower_bound(
        values_.begin(), values_.end(), key,
        [](const std::string& value, const std::string& k) { return Cp437UpperCase(value) < k; });
    return int(at - values_.begin());
}

// --- MultiPickList ---

MultiPickList::MultiPickList(const Rect& bounds, ScrollBar* scrollBar,
                             std::vector<std::string> values)
    : ListViewer(bounds, 1, scrollBar), values_(std::move(values)), marked_(values_.size()) {
    setRange(int(values_.size()));
}

std::string MultiPickList::getText(int item, int maxLen) const {
    if (item < 0 || item >= int(values_.size())) return {};
    return values_[std::size_t(item)].substr(0, std::size_t(std::max(maxLen, 0)));
}

void MultiPickList::drawItem(DrawBuffer& line, int item, int x, int width, uint8_t color) const {
    if (isSelected(item)) line.putChar(x, kMarkChar);
    ListViewer::drawItem(line, item, x, width, color);
}

bool MultiPickList::isSelected(int item) const {
    return item >= 0 && item < int(marked_.size()) && marked_[std::size_t(item)];
}

void MultiPickList::selectItem(int item) {
    if (item < 0 || item >= int(values_.size())) return;
    const std::size_t at = std::size_t(item);
    marked_[at] = !marked_[at];
    // Both records of the marks must change together. Marking again puts an item last: with marks
    // 3, 1, 5, toggling 1 twice leaves 3, 5, 1.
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
            for (std::size_t k = 0; k < values_.size(); ++k) {
                // Marks already set keep their place: of four values with item 2 marked, '+' gives
                // 2, 0, 1, 3.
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

std::vector<std::string> MultiPickList::markedValues() const {
    std::vector<std::string> out;
    out.reserve(marks_.size());
    for (int item : marks_) out.push_back(values_[std::size_t(item)]);
    return out;
}

}  // namespace vx
