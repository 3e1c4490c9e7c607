/*
 * Stores the texts that the list viewer draws and exchanges the focused index with a dialog.
 */
#include "toolkit/list_box.h"

namespace vx {

ListBox::ListBox(const Rect& bounds, int numCols, ScrollBar* scrollBar)
    : ListViewer(bounds, numCols, scrollBar) {}

void ListBox::newList(std::vector<std::string> items) {
    // The items go in before setRange, which redraws through getText.
    items_ = std::move(items);
    topItem = 0;
    focused = 0;
    setRange(int(items_.size()));
    if (range > 0) focusItem(0);
}

std::string ListBox::getText(int item, int maxLen) const {
    if (item < 0 || item >= int(items_.size())) return {};
    return items_[size_t(item)].substr(0, size_t(std::max(maxLen, 0)));
}

void ListBox::setData(const DialogField& field) {
    // focusItem clamps to the current range, so fill the list first.
    if (const auto* index = std::get_if<int>(&field)) focusItem(*index);
}

DialogField ListBox::getData() const {
    return focused;
}

}  // namespace vx
