/*
 * Checks the editor's key tables and the translation built on them. A key code holds the scan code
 * in its high byte and the character in its low byte; ScanKeyMap looks one up in a single table,
 * while TranslateKey also weighs the shift state and a pending Ctrl+K or Ctrl+Q prefix that the
 * caller keeps between keys.
 */
#include "editor/key_tables.h"

#include <gtest/gtest.h>

#include "editor/editor_commands.h"

namespace vx {
namespace {

using Kind = KeyTranslation::Kind;

TEST(KeyTables, SizesAndTheKeysThatShareACharacter) {
    EXPECT_EQ(MainKeyMap().size(), 37u);
    EXPECT_EQ(QuickKeyMap().size(), 8u);
    EXPECT_EQ(BlockKeyMap().size(), 5u);
    // An entry without a scan code takes the character with any scan code.
    EXPECT_EQ(ScanKeyMap(MainKeyMap(), 0x0E08), cmEdBackSpace);  // Backspace
    EXPECT_EQ(ScanKeyMap(MainKeyMap(), 0x2308), cmEdBackSpace);  // Ctrl+H
    // Return and Ctrl+Return share scan code 0x1C; the character, 0x0D or 0x0A, tells them apart.
    EXPECT_EQ(ScanKeyMap(MainKeyMap(), 0x1C0D), cmEdNewLine);
    EXPECT_EQ(ScanKeyMap(MainKeyMap(), 0x1C0A), std::nullopt);  // Ctrl+Return: the window's
    EXPECT_EQ(ScanKeyMap(MainKeyMap(), 0x011B), std::nullopt);  // Esc
}

TEST(KeyTables, TranslateKey) {
    struct Case {
        const char* what;
        uint16_t key;
        uint8_t shift;
        KeyPrefix before;
        Kind kind;
        uint16_t command;  // or the key left over
        KeyPrefix after;
    } cases[] = {
        {"Ctrl+K is a prefix", 0x250B, 0x04, KeyPrefix::None, Kind::Prefix, kBlockPrefix,
         KeyPrefix::Block},
        {"Ctrl+K b", 0x3062, 0, KeyPrefix::Block, Kind::Command, cmEdStartSelect, KeyPrefix::None},
        {"Ctrl+K Ctrl+B", 0x3002, 0x04, KeyPrefix::Block, Kind::Command, cmEdStartSelect,
         KeyPrefix::None},
        {"Ctrl+Q Ctrl+D", 0x2004, 0x04, KeyPrefix::Quick, Kind::Command, cmEdLineEnd,
         KeyPrefix::None},
        {"Ctrl+K then a key it lacks: typed as it was", 0x1E61, 0, KeyPrefix::Block,
         Kind::Unmatched, 0x1E61, KeyPrefix::None},
        {"Shift with keypad 7 is Home", 0x4737, 0x01, KeyPrefix::None, Kind::Command, cmEdLineStart,
         KeyPrefix::None},
        {"keypad 7 without Shift types 7", 0x4737, 0, KeyPrefix::None, Kind::Unmatched, 0x4737,
         KeyPrefix::None},
        {"Ctrl+[ types the left guillemet", 0x1A1B, 0x04, KeyPrefix::None, Kind::Unmatched, 0x00AE,
         KeyPrefix::None},
        {"Ctrl+] types the right guillemet", 0x1B1D, 0x04, KeyPrefix::None, Kind::Unmatched, 0x00AF,
         KeyPrefix::None},
        {"Ctrl+Ins copies", 0x0400, 0x04, KeyPrefix::None, Kind::Command, cmEdCopy,
         KeyPrefix::None},
    };
    for (const Case& c : cases) {
        // TranslateKey updates the prefix in place. For "Ctrl+K b" it goes in as Block and comes
        // back as None, so the next key starts afresh.
        KeyPrefix prefix = c.before;
        const KeyTranslation t = TranslateKey(c.key, c.shift, prefix);
        EXPECT_EQ(t.kind, c.kind) << c.what;
        // An unmatched key is read from keyCode, which may differ from the key pressed: 0x1A1B
        // with Ctrl comes back as 0x00AE. Prefixes and commands are read from command.
        EXPECT_EQ(t.kind == Kind::Unmatched ? t.keyCode : t.command, c.command) << c.what;
        EXPECT_EQ(prefix, c.after) << c.what;
    }
}

}  // namespace
}  // namespace vx
