// The menu bar: one row of items, most of them opening a menu box. It owns
// its menu records. Closed, it opens on cmMenu, on F10, on Alt+ the hot
// letter of one of its items and on a click; and it turns the shortcut keys
// of its items into their commands (before the focused view gets the key).
// A chosen item's command is posted as a command event. Items past the
// right edge are reached by scrolling: the bar shows the highlighted item,
// with a mark at its left or right end while items lie beyond it there.
#pragma once

#include <memory>
#include <string>

#include "toolkit/menu_view.h"

namespace vx {

class MenuBar : public MenuView {
  public:
    explicit MenuBar(const Rect& bounds, Menu menu = {});
    MenuBar(const Rect& bounds, std::unique_ptr<Menu> menu);

    // True while the bar is open (it, or a box below it, runs).
    bool isSelected() const { return running_; }
    // Replaces an item's right-hand text and shows the change.
    void setRightText(MenuItem& item, std::string text);

    void draw() override;
    void handleEvent(Event& event) override;
    Rect itemRect(int index) const override;
    bool isBar() const override { return true; }

    // The first item shown.
    int firstItem() const { return first_; }

  protected:
    // Boxes drop down below their item.
    Rect subMenuBounds(int index) const override;
    int itemAt(Point global) const override;
    void scrollToItem(int index) override;
    int scrollMarkAt(Point local) const override;

  private:
    // Columns an item takes: its caption with a blank on either side.
    int itemWidth(int index) const;
    // The right end of the room for item `index`: the last column stays
    // free for the mark while items follow it.
    int roomEnd(int index) const;
    // The last item shown, or first_ - 1 when none is.
    int lastShown() const;

    // Opens the bar; `first` is handled as its first event.
    void run(const Event* first);

    std::unique_ptr<Menu> owned_;
    bool running_ = false;
    int first_ = 0;
};

}  // namespace vx
