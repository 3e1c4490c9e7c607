// A sorted list that the user searches by typing: each character extends
// the search text and the focus jumps to the first item that starts with
// it (without regard to letter case); Backspace takes the last character
// back; "." jumps to the part after the focused item's first dot. A double
// click confirms the dialog (cmOK).
#pragma once

#include <string>

#include "toolkit/list_viewer.h"

namespace vx {

class IncrementalListBox : public ListViewer {
  public:
    using ListViewer::ListViewer;

    void handleEvent(Event& event) override;
    // The characters typed so far that matched.
    const std::string& searchText() const { return search_; }

  protected:
    // The index of the first item not before `text` in the list's order
    // (range when none); `shift` tells whether Shift was down when the
    // search began (an upper-case letter counts as Shift).
    virtual int searchIndex(const std::string& text, bool shift) const = 0;
    // The text the search compares with; getText by default.
    virtual std::string searchTarget(int item) const { return getText(item, 255); }

  private:
    std::string search_;
    bool shift_ = false;
};

}  // namespace vx
