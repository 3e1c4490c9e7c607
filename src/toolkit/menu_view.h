// What the menu bar, menu boxes and pop-up menus share: a menu to show, the
// item that is highlighted, and the tracking loop that runs while the menu
// is open. Each open level runs modally in the application; a level hands
// the events that belong to the levels above it back to them.
#pragma once

#include <cstdint>

#include "toolkit/menu_records.h"
#include "toolkit/view.h"

namespace vx {

// Colours of menu palettes (the application's entries 2-7).
enum MenuColor : uint8_t {
    mcNormal = 1,
    mcDisabled = 2,
    mcShortcut = 3,
    mcSelected = 4,
    mcSelectedDisabled = 5,
    mcSelectedShortcut = 6,
};
const Palette& MenuPalette();

// The letter after the first '~' of a caption, upper-cased; 0 when none.
uint8_t HotKeyOf(const std::string& caption);
// The letter an Alt+letter key stands for ('A'..'Z'), or 0.
uint8_t AltKeyLetter(uint16_t keyCode);
// The first command item of `menu` or its submenus with this shortcut key.
MenuItem* FindShortcut(Menu& menu, uint16_t keyCode);
// Sets each command item's disabled flag from the current command set;
// true when a flag changed.
bool UpdateDisabled(Menu& menu);
// An item that arrows and letters may land on (not a separator, not disabled).
bool IsSelectable(const MenuItem& item);

class MenuView : public View {
  public:
    // How a level's run ended.
    enum class Ending : uint8_t {
        Escaped,   // this level closed: the level above stays open
        Passed,    // an event for a level above was put back for it
        CloseAll,  // every level closes
        Chosen,    // a command item was chosen
    };

    MenuView(const Rect& bounds, Menu* menu, MenuView* parentMenu);

    Menu* menu() const { return menu_; }
    MenuView* parentMenu() const { return parent_; }
    // The highlighted item (-1: none).
    int currentIndex() const { return current_; }
    const MenuItem* currentItem() const;

    // Runs the menu until a command is chosen (returns it) or it closes
    // (returns 0). The highlighted item is kept in Menu::current.
    uint16_t execute() override;
    Ending ending() const { return ending_; }

    // The highlighted item's help context; a submenu item's falls back to
    // the level above.
    uint16_t getHelpCtx() override;
    const Palette& getPalette() const override;
    // Follows changes of the command set.
    void handleEvent(Event& event) override;

    // Where an item lies, in local coordinates; empty while it is scrolled
    // out of view.
    virtual Rect itemRect(int index) const = 0;
    virtual bool isBar() const { return false; }

  protected:
    void setMenu(Menu* menu) { menu_ = menu; }
    int findHotKey(uint8_t letter) const;
    // Bounds (screen coordinates) of the box that opens item `index`'s submenu.
    virtual Rect subMenuBounds(int index) const = 0;
    // The shown item (not a separator) under a screen position, or -1.
    virtual int itemAt(Point global) const = 0;
    // Menus longer than their view scroll: this brings item `index` into view.
    virtual void scrollToItem(int index) = 0;
    // Where a press (or a held button) on a scroll mark moves the highlight:
    // -1 towards the first item, +1 towards the last, 0 off the marks.
    virtual int scrollMarkAt(Point local) const = 0;
    // Items that PgUp and PgDn move by; 0: the keys mean nothing here.
    virtual int pageItems() const { return 0; }
    // Both colours of an item's caption for moveCStr.
    uint16_t captionColors(const MenuItem& item, bool highlighted) const;
    int itemCount() const { return menu_ ? int(menu_->items.size()) : 0; }

  private:
    enum class Action : uint8_t { None, Select, Escape, Pass, CloseAll };

    Action trackMouse(const Event& event, bool& mouseActive);
    Action trackKey(const Event& event);
    bool opensSubMenu() const;
    bool inAncestor(Point global) const;
    bool overOwnTitle(Point global) const;
    // The first selectable item past `from` in the direction of `step` (+1
    // or -1), or -1 when there is none that way.
    int selectableFrom(int from, int step) const;
    // The same, wrapping round at the ends; `from` itself when no other is.
    int stepSelectable(int from, int step) const;
    // The selectable item about `items` away, in its direction, not wrapping.
    int pageFrom(int from, int items) const;
    // Moves the highlight one selectable item (by the wheel or a scroll
    // mark): no wrapping round.
    void stepHighlight(int step);
    void setCurrent(int index);
    // Opens the submenu of the current item; returns what it chose.
    uint16_t openSubMenu(Ending& how);

    Menu* menu_;
    MenuView* parent_;
    int current_ = -1;
    Ending ending_ = Ending::Escaped;
    // The event being handled came back from the level below.
    bool fromChild_ = false;
    // A submenu box is shown under the bar's current item.
    bool autoOpen_ = false;
};

}  // namespace vx
