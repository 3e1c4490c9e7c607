// The common part of check boxes and radio buttons: items laid out in
// columns of the view's height, one of them focused, each drawn as an icon
// with its mark and a caption with a '~' hot key. Items can be hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/dialog_data.h"
#include "toolkit/view.h"

namespace vx {

class Cluster : public View, public DataControl {
  public:
    Cluster(const Rect& bounds, std::vector<std::string> items);

    std::vector<std::string> items;
    uint16_t value = 0;
    int sel = 0;  // the focused item
    // Called after every change of value, with the item that caused it.
    std::function<void(int item)> onChange;

    // Hidden items are not drawn and cannot be reached.
    void setItemVisible(int item, bool visible);
    bool itemVisible(int item) const;

    void draw() override;
    // Entries 1 normal, 2 focused, 3 shortcut, 4 focused shortcut, 5 disabled.
    const Palette& getPalette() const override;
    // Arrows move between visible items, Space presses the focused one, a
    // hot key (Alt+letter, or the letter when the focused view leaves it) or
    // a click focuses and presses an item.
    void handleEvent(Event& event) override;
    void setState(uint16_t mask, bool enable) override;

    void setData(const DialogField& field) override;
    DialogField getData() const override;

  protected:
    // The icon (five cells: the mark goes in the middle one) and the mark.
    virtual std::string icon() const = 0;
    virtual uint8_t markChar() const = 0;
    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    // The focus moved onto an item with the arrows.
    virtual void movedTo(int item);
    void changed(int item);

  private:
    int columnX(int item) const;
    int itemAt(Point local) const;
    int step(int from, int delta) const;
    std::vector<bool> hidden_;
};

}  // namespace vx
