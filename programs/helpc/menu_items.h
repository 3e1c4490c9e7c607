// The command numbers a menu file gives its items, found by compiling it as
// the shell does, so that a help source can name items by identifier.
#pragma once

#include <string>
#include <vector>

#include "help/help_compiler.h"

// An error the menu compiler found on a line of the menu.
struct MenuNote {
    int line = 0;
    std::string message;  // CP437
};

struct MenuItemsRead {
    vx::MenuItemNumbers numbers;
    std::string error;  // why the file could not be read; empty once read
    std::vector<MenuNote> notes;
};

MenuItemsRead ReadMenuItemNumbers(const std::string& path);
