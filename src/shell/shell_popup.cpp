/*
 * Builds the pop-up menu from two constant tables, and works out the rectangle that keeps it on
 * the screen.
 */
#include "shell/shell_popup.h"

#include <algorithm>

#include "catalogue/message_catalogue.h"
#include "common/shell_commands.h"
#include "platform/keys.h"

namespace vx {
namespace {

// The message is the caption's catalogue number; key 0 marks an item without a shortcut. The help
// contexts lie in the range that HintFor answers from the built-in hints.
struct PopupRow {
    uint16_t message;
    uint16_t key;
    uint16_t command;
    uint16_t helpContext;
};

constexpr PopupRow kFileRows[] = {
    {116, kb::F2, cmNewFile, 1000},
    {117, kb::F3, cmOpenFile, 1001},
    {118, kb::CtrlFunctionKey(3), cmOpenHelp, 1021},
};
constexpr PopupRow kWindowRows[] = {
    {119, 0, cmEdUndo, 1007},
    {120, kb::CtrlFunctionKey(7), cmTile, 1017},
    {121, kb::AltFunctionKey(7), cmCascade, 1018},
    {122, kb::F6, cmNext, 1019},
    {123, kb::F5, cmPrintWindow, 1004},
};

void AppendRows(Menu& menu, const PopupRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        MenuItem item;
        item.caption = CatalogueText(rows[i].message);
        item.keyCode = rows[i].key;
        item.command = rows[i].command;
        item.helpContext = rows[i].helpContext;
        menu.items.push_back(std::move(item));
    }
}

}  // namespace

Menu BuildPopupMenu(bool withWindowItems) {
    Menu menu;
    AppendRows(menu, kFileRows, std::size(kFileRows));
    if (withWindowItems) AppendRows(menu, kWindowRows, std::size(kWindowRows));
    return menu;
}

Rect PopupLimits(Point at, Point screen, bool withWindowItems) {
    const Point room = withWindowItems ? Point{22, 9} : Point{32, 5};
    // With a window open, a click at (70, 24) on 80 x 25 moves to (58, 16), and the rectangle ends
    // exactly at (80, 25). The outer max keeps the origin at 0 on a screen smaller than the room
    // wanted.
    const int x = std::max(0, std::min(at.x, screen.x - room.x));
    const int y = std::max(0, std::min(at.y, screen.y - room.y));
    return Rect(x, y, x + room.x, y + room.y);
}

}  // namespace vx
