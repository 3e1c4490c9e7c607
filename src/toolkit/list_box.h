// A list viewer over a list of texts; its dialog data is the focused index.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialog_data.h"
#include "toolkit/list_viewer.h"

namespace vx {

class ListBox : public ListViewer, public DataControl {
  public:
    ListBox(const Rect& bounds, int numCols, ScrollBar* scrollBar);

    // Replaces the items; the focus goes back to the first one.
    void newList(std::vector<std::string> items);
    const std::vector<std::string>& items() const { return items_; }

    std::string getText(int item, int maxLen) const override;
    void setData(const DialogField& field) override;
    DialogField getData() const override;

  private:
    std::vector<std::string> items_;
};

}  // namespace vx
