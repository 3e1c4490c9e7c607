// The menu bar: one row of items, most of them opening a menu box. It owns
// its menu records. Closed, it opens on cmMenu, on F10, on Alt+ the hot
// letter of one of its items and on a click; and it turns the shortcut keys
// of its items into their commands (after the focused view had the key).
// A chosen item's command is posted as a command event.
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

  protected:
    // Boxes drop down below their item.
    Rect subMenuBounds(int index) const override;

  private:
    // Opens the bar; `first` is handled as its first event.
    void run(const Event* first);

    std::unique_ptr<Menu> owned_;
    bool running_ = false;
};

}  // namespace vx
