// The two lists of the PICKLIST dialog, both over one sorted set of values
// (the pick list's order), shared rather than copied.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cmddialogs/pick_values.h"
#include "dialogs/incremental_list_box.h"

namespace vx {

// Single choice: the focused value is the choice; typing searches.
class PickValueList : public IncrementalListBox {
  public:
    PickValueList(const Rect& bounds, ScrollBar* scrollBar,
                  std::shared_ptr<const PickValueSet> values);
    std::string getText(int item, int maxLen) const override;
    std::string_view focusedValue() const;

  protected:
    int searchIndex(const std::string& text, bool shift) const override;

  private:
    std::shared_ptr<const PickValueSet> values_;
};

// Several choices: Space or a double click toggles the focused value's
// mark, '+' marks every unmarked value in list order, '-' clears all
// marks. A marked value shows character 16 before it, in the selected
// colour.
class MultiPickList : public ListViewer {
  public:
    MultiPickList(const Rect& bounds, ScrollBar* scrollBar,
                  std::shared_ptr<const PickValueSet> values);

    std::string getText(int item, int maxLen) const override;
    void drawItem(DrawBuffer& line, int item, int x, int width, uint8_t color) const override;
    bool isSelected(int item) const override;
    void selectItem(int item) override;
    void handleEvent(Event& event) override;

    // The marked values in the order they were marked.
    std::vector<std::string_view> markedValues() const;

  private:
    std::shared_ptr<const PickValueSet> values_;
    std::vector<int> marks_;  // indices, in marking order
    std::vector<bool> marked_;
};

}  // namespace vx
