/*
 * Builds the standard menus and the status line's key groups from constant tables. The rows hold
 * message numbers, keys, commands and help contexts; the texts are fetched from the catalogue only
 * when a menu or group is built. Menu rows pass through BuildItem, which asks the caller's filter
 * whether the command is enabled, and Submenu hangs the finished items under a caption. Status
 * rows take a separate path through BuildStatusGroup, without a filter. BuildStatusDefs returns
 * the groups in an order that matters, since their context ranges overlap.
 */
#include "common/builtin_menus.h"

#include <span>
#include <string>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/shell_commands.h"
#include "platform/keys.h"

namespace vx {
namespace {

// A row with message 0 is a separator.
struct ItemRow {
    uint16_t message;
    const char* rightText;
    uint16_t key;
    uint16_t command;
    uint16_t helpContext;
};

// Message 0 alone makes a row a separator; its other fields are not read.
constexpr ItemRow kSeparatorRow = {0, "", 0, 0, 0};

// The right-hand text is only a label, and the key field is what BuildItem binds. The last row
// names Alt-X and F10 but carries F10; Alt-X comes from the status tables, with cmQuit instead of
// cmCloseOrQuit.
constexpr ItemRow kFileRows[] = {
    {116, "F2", kb::F2, cmNewFile, 1000},
    {117, "F3", kb::F3, cmOpenFile, 1001},
    {151, "F9", kb::F9, cmEdSave, 1002},
    {152, "Ctrl-F9", kb::CtrlFunctionKey(9), cmEdSaveAs, 1003},
    {118, "Ctrl-F3", kb::CtrlFunctionKey(3), cmOpenHelp, 1021},
    {153, "Ctrl-F4", kb::CtrlFunctionKey(4), cmClearDesktop, 1022},
    kSeparatorRow,
    {150, "Ctrl-F5", kb::CtrlFunctionKey(5), cmPrinterSetup, 1026},
    {123, "F5", kb::F5, cmPrintWindow, 1004},
    kSeparatorRow,
    {155, "", 0, cmAbout, 1005},
    kSeparatorRow,
    {156, "Alt-X, F10", kb::F10, cmCloseOrQuit, 1006},
};

// The Ctrl-Q entries are two-key sequences, which one key code cannot hold, so their key is 0 and
// the text is just a reminder. A row added or removed above the last two also changes
// kEditRowsBeforeWindow.
constexpr ItemRow kEditRows[] = {
    {119, "", 0, cmEdUndo, 1007},
    kSeparatorRow,
    {157, "Shift-Del", kb::ShiftDel, cmEdCut, 1008},
    {158, "Ctrl-Ins", kb::CtrlIns, cmEdCopy, 1009},
    {159, "Shift-Ins", kb::ShiftIns, cmEdPaste, 1010},
    {160, "Ctrl-Del", kb::CtrlDel, cmEdClear, 1011},
    kSeparatorRow,
    {161, "Ctrl-QF", 0, cmEdFind, 1012},
    {162, "Ctrl-QA", 0, cmEdReplace, 1013},
    {163, "Ctrl-QL", 0, cmEdSearchAgain, 1014},
    kSeparatorRow,
    {164, "Alt-F8", kb::AltFunctionKey(8), cmEdInsertFieldDef, 1031},
    {165, "Alt-F9", kb::AltFunctionKey(9), cmEdInsertBigLetters, 1032},
};
// In the editor's Édition, Fenêtre comes after this many rows of kEditRows.
constexpr std::size_t kEditRowsBeforeWindow = 11;

constexpr ItemRow kWindowRows[] = {
    {168, " Ctrl-F6", kb::CtrlFunctionKey(6), cmResize, 1015},
    {169, "F7", kb::F7, cmZoom, 1016},
    {120, "Ctrl-F7", kb::CtrlFunctionKey(7), cmTile, 1017},
    {121, "Alt-F7", kb::AltFunctionKey(7), cmCascade, 1018},
    {122, "F6", kb::F6, cmNext, 1019},
    {154, "F4", kb::F4, cmClose, 1020},
};

// Printer setup repeats the row of the File menu, with the same key, command and help context; a
// change to one belongs in both.
constexpr ItemRow kSetupRows[] = {
    {147, "", 0, cmFieldColours, 1028},
    {148, "", 0, cmFieldChar, 1029},
    {149, "", 0, cmDataDir, 1030},
    {150, "Ctrl-F5", kb::CtrlFunctionKey(5), cmPrinterSetup, 1026},
};

constexpr uint16_t kMsgFileMenu = 170, kMsgEditMenu = 166, kMsgWindowMenu = 167;
constexpr uint16_t kMsgSetupMenu = 146;

MenuItem BuildItem(const ItemRow& row, const CommandFilter& enabled) {
    MenuItem item;
    if (row.message == 0) {
        // Returns before the catalogue and the filter are asked, as a separator has neither a
        // message nor a command.
        item.rightText = kPlainSeparator;
        return item;
    }
    item.caption = CatalogueText(row.message);
    item.rightText = row.rightText;
    item.keyCode = row.key;
    item.command = row.command;
    item.helpContext = row.helpContext;
    // The filter is asked once, while the item is built. A command enabled later does not alter
    // this item by itself.
    item.disabled = !enabled(row.command);
    return item;
}

void AppendItems(std::vector<MenuItem>& items, std::span<const ItemRow> rows,
                 const CommandFilter& enabled) {
    for (const ItemRow& row : rows) items.push_back(BuildItem(row, enabled));
}

// Sets only the caption and the items. The filter is not asked about the submenu itself, even when
// it has disabled everything inside.
MenuItem Submenu(uint16_t message, std::vector<MenuItem> items) {
    MenuItem submenu;
    submenu.caption = CatalogueText(message);
    submenu.subMenu = std::make_unique<Menu>();
    submenu.subMenu->items = std::move(items);
    return submenu;
}

MenuItem SubmenuOf(uint16_t message, std::span<const ItemRow> rows, const CommandFilter& enabled) {
    std::vector<MenuItem> items;
    AppendItems(items, rows, enabled);
    return Submenu(message, std::move(items));
}

}  // namespace

MenuItem BuildFileMenu(const CommandFilter& enabled) {
    return SubmenuOf(kMsgFileMenu, kFileRows, enabled);
}

MenuItem BuildEditMenu(const CommandFilter& enabled) {
    return SubmenuOf(kMsgEditMenu, kEditRows, enabled);
}

MenuItem BuildWindowMenu(const CommandFilter& enabled) {
    return SubmenuOf(kMsgWindowMenu, kWindowRows, enabled);
}

MenuItem BuildSetupMenu(const CommandFilter& enabled) {
    return SubmenuOf(kMsgSetupMenu, kSetupRows, enabled);
}

// Gives two top-level entries, File and Edit, with the Window menu nested inside Edit.
// BuildEditMenu, by contrast, gives the plain Edit rows without it.
std::vector<MenuItem> BuildEditorMenus(const CommandFilter& enabled) {
    const std::span<const ItemRow> editRows(kEditRows);
    std::vector<MenuItem> editItems;
    // The first 11 of the 13 rows end with the separator after cmEdSearchAgain. The Window submenu
    // follows that separator, and the two insert commands come after it. Both halves are cut with
    // the same constant, so no row is lost or doubled.
    AppendItems(editItems, editRows.first(kEditRowsBeforeWindow), enabled);
    editItems.push_back(BuildWindowMenu(enabled));
    AppendItems(editItems, editRows.subspan(kEditRowsBeforeWindow), enabled);

    std::vector<MenuItem> chain;
    chain.push_back(BuildFileMenu(enabled));
    chain.push_back(Submenu(kMsgEditMenu, std::move(editItems)));
    return chain;
}

namespace {

struct StatusRow {
    uint16_t message;  // 0: no text (the key still works)
    uint16_t key;
    uint16_t command;
};

// Rows without a text are here for their keys alone. kHintStatus binds the same keys to the same
// commands, except Alt-Space, which is only here; a key meant to work in both states has to be
// added to both tables.
constexpr StatusRow kDesktopStatus[] = {
    {0, kb::AltSpace, cmMenu},
    {221, kb::F1, cmHelp},
    {222, kb::F2, cmNewFile},
    {223, kb::F3, cmOpenFile},
    {224, kb::F4, cmClose},
    {225, kb::F5, cmPrintWindow},
    {0, kb::F6, cmNext},
    {0, kb::F7, cmZoom},
    {226, kb::F8, cmMenu},
    {227, kb::F9, cmEdSave},
    {0, kb::CtrlFunctionKey(9), cmEdSaveAs},
    {228, kb::F10, cmCloseOrQuit},
    {0, kb::AltFunctionKey(2), cmCalculator},
    {0, kb::CtrlFunctionKey(8), cmReloadMenu},
    {0, kb::AltFunctionKey(3), cmCalendar},
    {0, kb::ShiftF1, cmTopicList},
    {0, kb::AltFunctionKey(4), cmAsciiTable},
    {0, kb::AltFunctionKey(5), cmParamSetup},
    {0, kb::CtrlFunctionKey(7), cmTile},
    {0, kb::AltFunctionKey(7), cmCascade},
    {0, kb::CtrlFunctionKey(3), cmOpenHelp},
    {0, kb::CtrlFunctionKey(4), cmClearDesktop},
    {0, kb::CtrlFunctionKey(5), cmPrinterSetup},
    {0, kb::AltX, cmQuit},
};

// Only two texts, so that the focused item's hint has room.
constexpr StatusRow kHintStatus[] = {
    {221, kb::F1, cmHelp},
    {0, kb::F2, cmNewFile},
    {0, kb::F3, cmOpenFile},
    {0, kb::F4, cmClose},
    {0, kb::F5, cmPrintWindow},
    {0, kb::F6, cmNext},
    {0, kb::ShiftF1, cmTopicList},
    {0, kb::F7, cmZoom},
    {0, kb::F8, cmMenu},
    {0, kb::CtrlFunctionKey(8), cmReloadMenu},
    {0, kb::F9, cmEdSave},
    {0, kb::CtrlFunctionKey(9), cmEdSaveAs},
    {228, kb::F10, cmCloseOrQuit},
    {0, kb::AltX, cmQuit},
    {0, kb::AltFunctionKey(2), cmCalculator},
    {0, kb::AltFunctionKey(3), cmCalendar},
    {0, kb::AltFunctionKey(4), cmAsciiTable},
    {0, kb::AltFunctionKey(5), cmParamSetup},
    {0, kb::CtrlFunctionKey(7), cmTile},
    {0, kb::AltFunctionKey(7), cmCascade},
    {0, kb::CtrlFunctionKey(4), cmClearDesktop},
    {0, kb::CtrlFunctionKey(3), cmOpenHelp},
    {0, kb::CtrlFunctionKey(5), cmPrinterSetup},
};

StatusDef BuildStatusGroup(uint16_t minContext, uint16_t maxContext,
                           std::span<const StatusRow> rows) {
    StatusDef group{minContext, maxContext, {}};
    for (const StatusRow& row : rows) {
        // Message 0 must not reach the catalogue: it stands for an empty text, while the key and
        // the command are still passed on.
        group.items.push_back(
            {row.message == 0 ? std::string() : CatalogueText(row.message), row.key, row.command});
    }
    return group;
}

StatusDef BuildDragStatus() {
    // The bytes 0x18 to 0x1B show as up, down, right and left arrows in CP437. A hex escape takes
    // in all the hex digits that follow it, so a letter from A to F right after the last one would
    // change its value; the tilde ends it.
    const std::string arrows = "~\x18\x19\x1A\x1B~";
    // Covers context 1 alone. The items have neither key nor command: they only tell the user
    // which keys work while a window is moved or resized.
    StatusDef group{1, 1, {}};
    group.items.push_back({arrows + CatalogueText(Msg::StatusMove), 0, 0});  // Déplace
    group.items.push_back(
        {CatalogueText(Msg::StatusShiftKey) + arrows + CatalogueText(Msg::StatusResize), 0,
         0});  // Retaille
    group.items.push_back({CatalogueText(Msg::StatusEnterStops), 0, 0});
    group.items.push_back({CatalogueText(Msg::StatusEscCancels), 0, 0});
    return group;
}

}  // namespace

std::vector<StatusDef> BuildStatusDefs() {
    std::vector<StatusDef> groups;
    groups.push_back(BuildDragStatus());
    // Context 0 is also inside the last group's range, so this group has to come before it.
    groups.push_back(BuildStatusGroup(0, 0, kDesktopStatus));
    // The editor has no hint to show, and its keys are the desktop's.
    groups.push_back(BuildStatusGroup(hcEditorKeys, hcEditorKeys, kDesktopStatus));
    // Takes in the ranges of all the groups before it and must stay last for a lookup that stops
    // at the first match. The context of a menu item, such as 1001 for cmOpenFile, is outside the
    // first two ranges but inside this one.
    groups.push_back(BuildStatusGroup(0, 0xFFFF, kHintStatus));
    return groups;
}

}  // namespace vx
