// The ready-made submenus that the keywords MENUF, MENUE, MENUW, MENUEDIT and
// VELSETUP put into a menu bar, and the status line's item groups. Captions
// are catalogue texts; unlike menu-file items, these carry shortcut keys.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/menu_records.h"

namespace vx {

// Whether a command is enabled now; items of disabled commands are built
// disabled.
using CommandFilter = std::function<bool(uint16_t command)>;

// Each call builds new records, so one keyword may serve several menus.
MenuItem BuildFileMenu(const CommandFilter& enabled);
MenuItem BuildEditMenu(const CommandFilter& enabled);
MenuItem BuildWindowMenu(const CommandFilter& enabled);
MenuItem BuildSetupMenu(const CommandFilter& enabled);
// Fichier and an Édition that holds Fenêtre as a submenu.
std::vector<MenuItem> BuildEditorMenus(const CommandFilter& enabled);

// The status line's groups, in the order the first matching one is chosen:
// help context 1 (a window moved by keyboard), 0 (desktop), the editor's
// (the desktop's keys), any other.
std::vector<StatusDef> BuildStatusDefs();

}  // namespace vx
