// Command numbers the shell's menus, status line and event handling use.
#pragma once

#include <cstdint>

#include "toolkit/commands.h"  // cmQuit, cmMenu, cmClose ... cmTile, cmCascade

namespace vx {

// Editing commands, handled by editor windows (20-24 are the toolkit's
// clipboard numbers).
inline constexpr uint16_t cmEdCut = 20;
inline constexpr uint16_t cmEdCopy = 21;
inline constexpr uint16_t cmEdPaste = 22;
inline constexpr uint16_t cmEdUndo = 23;
inline constexpr uint16_t cmEdClear = 24;
inline constexpr uint16_t cmEdSave = 80;
inline constexpr uint16_t cmEdSaveAs = 81;
inline constexpr uint16_t cmEdFind = 82;
inline constexpr uint16_t cmEdReplace = 83;
inline constexpr uint16_t cmEdSearchAgain = 84;
inline constexpr uint16_t cmEdInsertFieldDef = 85;
inline constexpr uint16_t cmEdInsertBigLetters = 86;

inline constexpr uint16_t cmPrintWindow = 100;
inline constexpr uint16_t cmTopicList = 101;
inline constexpr uint16_t cmClearDesktop = 102;

// Built-in tools and settings.
inline constexpr uint16_t cmCalculator = 109;
inline constexpr uint16_t cmParamSetup = 110;
inline constexpr uint16_t cmAsciiTable = 111;
inline constexpr uint16_t cmPrinterSetup = 112;
inline constexpr uint16_t cmCalendar = 113;
inline constexpr uint16_t cmCloseOrQuit = 114;
inline constexpr uint16_t cmFieldColours = 115;
inline constexpr uint16_t cmDataDir = 116;
inline constexpr uint16_t cmFieldChar = 117;
inline constexpr uint16_t cmPassword = 118;
inline constexpr uint16_t cmReloadMenu = 119;

// User commands: 2000 + the index of the item's identifier in the command table.
inline constexpr uint16_t cmFirstUserCommand = 2000;
inline constexpr uint16_t cmLastUserCommand = 8998;

// The shell's file commands.
inline constexpr uint16_t cmOpenFile = 8999;
inline constexpr uint16_t cmNewFile = 9000;
inline constexpr uint16_t cmOpenAny = 9001;
inline constexpr uint16_t cmAbout = 9004;
inline constexpr uint16_t cmOpenHelp = 9007;
// Broadcast: the help or editor window showing a given file answers (a
// help window when info is that file's resolved const HostPath*).
inline constexpr uint16_t cmFindWindowByName = 9009;

// The help context of editor windows: the topic of the editor's keys in
// ORK_HELP.HLP, after the built-in commands' 1000-1033.
inline constexpr uint16_t hcEditorKeys = 1034;

}  // namespace vx
