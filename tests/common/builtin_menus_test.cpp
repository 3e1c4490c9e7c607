/*
 * Compares the built-in menus and status line groups with tables of expected rows. The builders
 * take a filter that tells which commands are enabled, and return an item tree that ExpectRows
 * walks side by side with a table. The tests then look at single items by index, so the order of
 * the table rows matters as much as their content. The fixture holds a message catalogue around
 * each test, and the captions are compared as code page bytes.
 */
#include "common/builtin_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menulang/menu_test_support.h"

namespace vx {
namespace {

// Key codes written as the PC BIOS numbers, independent of the key table.
struct Row {
    // With 0 here ExpectRows skips the other fields of the row, so separators are written {0, 0,
    // "", 0}.
    uint16_t command;  // 0: separator
    uint16_t key;
    const char* rightText;
    uint16_t helpContext;
};

// An ASSERT in here leaves only this helper, and the calling test goes on. Captions are just
// checked for being non-empty, as the tables don't hold them; the tests compare the few that
// matter.
void ExpectRows(const MenuItem& submenu, const std::vector<Row>& rows) {
    ASSERT_TRUE(submenu.subMenu);
    EXPECT_EQ(submenu.helpContext, 0);
    const auto& items = submenu.subMenu->items;
    // Stops before the loop when the counts differ, since the loop indexes both lists with one
    // counter.
    ASSERT_EQ(items.size(), rows.size()) << submenu.caption;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(submenu.caption + " item " + std::to_string(i));
        if (rows[i].command == 0) {
            EXPECT_TRUE(items[i].isSeparator());
            EXPECT_EQ(items[i].rightText, "\xC4");
            continue;
        }
        EXPECT_FALSE(items[i].caption.empty());
        EXPECT_EQ(items[i].command, rows[i].command);
        EXPECT_EQ(items[i].keyCode, rows[i].key);
        EXPECT_EQ(items[i].rightText, rows[i].rightText);
        EXPECT_EQ(items[i].helpContext, rows[i].helpContext);
    }
}

// Tests use positions in this table: 2 and 3 are commands 80 and 81, and 12 is the last row,
// command 114. A row put in earlier shifts them.
const std::vector<Row> kFile = {
    {9000, 0x3C00, "F2", 1000},
    {8999, 0x3D00, "F3", 1001},
    {80, 0x4300, "F9", 1002},
    {81, 0x6600, "Ctrl-F9", 1003},
    {9007, 0x6000, "Ctrl-F3", 1021},
    {102, 0x6100, "Ctrl-F4", 1022},
    {0, 0, "", 0},
    {112, 0x6200, "Ctrl-F5", 1026},
    {100, 0x3F00, "F5", 1004},
    {0, 0, "", 0},
    {9004, 0, "", 1005},
    {0, 0, "", 0},
    {114, 0x4400, "Alt-X, F10", 1006},
};
// The Edition menu is held in two parts because the editor's variant puts the Window submenu
// between them. This part has 11 rows and ends with a separator at index 10. The Ctrl-Q rows have
// key code 0: their shortcut is shown as text but the item carries no key.
const std::vector<Row> kEditHead = {
    {23, 0, "", 1007},
    {0, 0, "", 0},
    {20, 0x0700, "Shift-Del", 1008},
    {21, 0x0400, "Ctrl-Ins", 1009},
    {22, 0x0500, "Shift-Ins", 1010},
    {24, 0x0600, "Ctrl-Del", 1011},
    {0, 0, "", 0},
    {82, 0, "Ctrl-QF", 1012},
    {83, 0, "Ctrl-QA", 1013},
    {84, 0, "Ctrl-QL", 1014},
    {0, 0, "", 0},
};
const std::vector<Row> kEditTail = {{85, 0x6F00, "Alt-F8", 1031}, {86, 0x7000, "Alt-F9", 1032}};
// The right texts are compared exactly, so the leading space of " Ctrl-F6" counts.
const std::vector<Row> kWindow = {
    {6, 0x6300, " Ctrl-F6", 1015}, {5, 0x4100, "F7", 1016}, {25, 0x6400, "Ctrl-F7", 1017},
    {26, 0x6E00, "Alt-F7", 1018},  {7, 0x4000, "F6", 1019}, {4, 0x3E00, "F4", 1020},
};
// The last row is the same as the one for command 112 in kFile.
const std::vector<Row> kSetup = {
    {115, 0, "", 1028}, {117, 0, "", 1029}, {116, 0, "", 1030}, {112, 0x6200, "Ctrl-F5", 1026}};

const CommandFilter kAllEnabled = [](uint16_t) { return true; };

class BuiltInMenus : public ::testing::Test {
    // Never named in the tests: it is here for its lifetime, as gtest builds a new fixture before
    // each test body and destroys it afterwards.
    testing::ScopedCatalogue messages_;
};

TEST_F(BuiltInMenus, Chains) {
    const MenuItem file = BuildFileMenu(kAllEnabled);
    EXPECT_EQ(file.caption, "~F~ichier");
    ExpectRows(file, kFile);
    EXPECT_EQ(file.subMenu->items[12].caption, "~Q~uitte");

    // Without the Window submenu the two parts follow each other directly: 11 + 2 = 13 rows.
    std::vector<Row> edit = kEditHead;
    edit.insert(edit.end(), kEditTail.begin(), kEditTail.end());
    const MenuItem editMenu = BuildEditMenu(kAllEnabled);
    EXPECT_EQ(editMenu.caption, "~E~dition");
    ExpectRows(editMenu, edit);

    const MenuItem window = BuildWindowMenu(kAllEnabled);
    // The hex escape ends at the t. A letter from a to f in that place would be taken as one more
    // digit.
    EXPECT_EQ(window.caption, "~F~en\x88tre");
    ExpectRows(window, kWindow);

    const MenuItem setup = BuildSetupMenu(kAllEnabled);
    EXPECT_EQ(setup.caption, "~C~onfig");
    ExpectRows(setup, kSetup);
}

TEST_F(BuiltInMenus, EditorMenusHoldTheWindowMenuInsideEdition) {
    const std::vector<MenuItem> chain = BuildEditorMenus(kAllEnabled);
    ASSERT_EQ(chain.size(), 2u);
    ExpectRows(chain[0], kFile);
    ASSERT_TRUE(chain[1].subMenu);
    EXPECT_EQ(chain[1].caption, "~E~dition");
    const auto& items = chain[1].subMenu->items;
    // 11 head rows, the Window submenu and 2 tail rows make 14 items. The submenu is at index 11,
    // with the separator at 10 before it and commands 85 and 86 at 12 and 13 after it.
    ASSERT_EQ(items.size(), kEditHead.size() + 1 + kEditTail.size());
    const MenuItem& window = items[kEditHead.size()];
    EXPECT_EQ(window.caption, "~F~en\x88tre");
    ExpectRows(window, kWindow);
    EXPECT_EQ(items[kEditHead.size() - 1].rightText, "\xC4");
    EXPECT_EQ(items[kEditHead.size() + 1].command, 85);
    EXPECT_EQ(items[kEditHead.size() + 2].command, 86);
}

TEST_F(BuiltInMenus, DisabledCommandsGiveDisabledItems) {
    // Turns off 80, 81 and 20 to 24. In the Edition menu, item 2 is command 20 and so disabled,
    // while item 7 is command 82 and stays enabled.
    const CommandFilter noEditor = [](uint16_t command) {
        return command != 80 && command != 81 && !(command >= 20 && command <= 24);
    };
    const MenuItem file = BuildFileMenu(noEditor);
    EXPECT_TRUE(file.subMenu->items[2].disabled);
    EXPECT_TRUE(file.subMenu->items[3].disabled);
    EXPECT_FALSE(file.subMenu->items[0].disabled);
    // The filter works on the items; the submenu's own entry stays enabled.
    EXPECT_FALSE(file.disabled);
    const MenuItem edit = BuildEditMenu(noEditor);
    EXPECT_TRUE(edit.subMenu->items[2].disabled);
    EXPECT_FALSE(edit.subMenu->items[7].disabled);
}

TEST_F(BuiltInMenus, StatusLineGroups) {
    const std::vector<StatusDef> groups = BuildStatusDefs();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].minContext, 1);
    EXPECT_EQ(groups[0].maxContext, 1);
    EXPECT_EQ(groups[1].minContext, 0);
    EXPECT_EQ(groups[1].maxContext, 0);
    // An editor window keeps the desktop's row: it has no hint to give room to.
    EXPECT_EQ(groups[2].minContext, 1034);
    EXPECT_EQ(groups[2].maxContext, 1034);
    ASSERT_EQ(groups[2].items.size(), groups[1].items.size());
    for (std::size_t i = 0; i < groups[1].items.size(); ++i) {
        EXPECT_EQ(groups[2].items[i].text, groups[1].items[i].text) << i;
        EXPECT_EQ(groups[2].items[i].keyCode, groups[1].items[i].keyCode) << i;
        EXPECT_EQ(groups[2].items[i].command, groups[1].items[i].command) << i;
    }
    // This range also covers 0, 1 and 1034, so the group has to stay last for a lookup that takes
    // the first match.
    const StatusDef& hints = groups[3];
    EXPECT_EQ(hints.minContext, 0);
    EXPECT_EQ(hints.maxContext, 0xFFFF);

    std::vector<std::string> dragTexts;
    for (const StatusItem& item : groups[0].items) {
        // Command 0 and key 0: the drag group's items are text only.
        EXPECT_EQ(item.command, 0);
        EXPECT_EQ(item.keyCode, 0);
        dragTexts.push_back(item.text);
    }
    EXPECT_EQ(dragTexts, (std::vector<std::string>{"~\x18\x19\x1A\x1B~ D\x82place",
                                                   "~Cap-~~\x18\x19\x1A\x1B~ Retaille",
                                                   "~\x11\xC4\xD9~ Interrompt", "~Ech~ Annule"}));

    ASSERT_EQ(groups[1].items.size(), 24u);
    ASSERT_EQ(hints.items.size(), 23u);
    // Every key of the desktop group works in the hint group too, with the
    // same command; only Alt+Space is the desktop's alone.
    for (const StatusItem& item : groups[1].items) {
        // The one item without a counterpart among the hints, which explains 24 items against 23.
        if (item.keyCode == 0x0200) {
            EXPECT_EQ(item.command, 3);
            EXPECT_EQ(item.text, "");
            continue;
        }
        // Counted rather than flagged, so that a key listed twice in the hint group fails too.
        int found = 0;
        for (const StatusItem& hint : hints.items) {
            if (hint.keyCode == item.keyCode) {
                ++found;
                EXPECT_EQ(hint.command, item.command) << std::hex << item.keyCode;
            }
        }
        EXPECT_EQ(found, 1) << std::hex << item.keyCode;
    }
    struct KeyCommand {
        uint16_t key, command;
    };
    // The first entry names its type so that the list's type can be deduced; the braces after it
    // convert to it.
    for (const KeyCommand kc : {KeyCommand{0x2D00, 1},
                                {0x6500, 119},
                                {0x5400, 101},
                                {0x6900, 109},
                                {0x6A00, 113},
                                {0x6B00, 111},
                                {0x6C00, 110},
                                {0x4400, 114},
                                {0x4200, 3}}) {
        bool seen = false;
        for (const StatusItem& item : hints.items) {
            // A missing key and a key bound to another command both leave this false.
            if (item.keyCode == kc.key) seen = item.command == kc.command;
        }
        EXPECT_TRUE(seen) << std::hex << kc.key;
    }
    std::vector<std::string> visible;
    for (const StatusItem& item : hints.items) {
        if (!item.text.empty()) visible.push_back(item.text);
    }
    // Two texts show; the other 21 items have an empty text and serve for their keys alone.
    EXPECT_EQ(visible, (std::vector<std::string>{"~F1~-Aide", "~F10~-Quitte"}));
    std::size_t desktopTexts = 0;
    for (const StatusItem& item : groups[1].items) desktopTexts += !item.text.empty();
    EXPECT_EQ(desktopTexts, 8u);
}

}  // namespace
}  // namespace vx
