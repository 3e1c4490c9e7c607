// The records menus and status lines are built from. The menu compiler and
// the built-in menus fill them; the menu bar, menu boxes and status line
// draw and run them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vx {

struct Menu;

// A separator is an item with no caption, no command and no submenu. Its
// right-hand text is the single character 0xC4 for a plain line, or a text
// that the menu box draws over the line from the box's fourth column in the
// disabled colour.
struct MenuItem {
    std::string caption;    // '~' marks the hot-key part
    std::string rightText;  // drawn right-aligned in a menu box
    uint16_t command = 0;
    uint16_t keyCode = 0;  // shortcut that works while the menu is closed
    uint16_t helpContext = 0;
    bool disabled = false;
    std::unique_ptr<Menu> subMenu;

    bool isSeparator() const { return caption.empty() && command == 0 && !subMenu; }
};

struct Menu {
    std::vector<MenuItem> items;
    int current = 0;  // the item a run starts on: the one chosen last time
};

inline constexpr char kPlainSeparator[] = "\xC4";

// Builders for the three kinds of item.
inline MenuItem MakeCommandItem(std::string caption, uint16_t command, uint16_t keyCode = 0,
                                uint16_t helpContext = 0, std::string rightText = {}) {
    MenuItem item;
    item.caption = std::move(caption);
    item.rightText = std::move(rightText);
    item.command = command;
    item.keyCode = keyCode;
    item.helpContext = helpContext;
    return item;
}

inline MenuItem MakeSubMenuItem(std::string caption, Menu menu, uint16_t helpContext = 0) {
    MenuItem item;
    item.caption = std::move(caption);
    item.helpContext = helpContext;
    item.subMenu = std::make_unique<Menu>(std::move(menu));
    return item;
}

inline MenuItem MakeSeparator(std::string text = kPlainSeparator) {
    MenuItem item;
    item.rightText = std::move(text);
    return item;
}

struct StatusItem {
    std::string text;  // '~key~ text'; empty = invisible, but its key works
    uint16_t keyCode = 0;
    uint16_t command = 0;  // 0 = text only
};

// The items shown while the focused help context lies in [minContext, maxContext].
struct StatusDef {
    uint16_t minContext = 0;
    uint16_t maxContext = 0xFFFF;
    std::vector<StatusItem> items;
};

}  // namespace vx
