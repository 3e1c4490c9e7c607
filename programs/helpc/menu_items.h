// The command numbers a menu file gives its items, found by compiling it as
// the shell does, so that a help source can name items by identifier.
#pragma once

#include <string>
#include <vector>

#include "help/help_compiler.h"

struct MenuItemsRead {
    vx::MenuItemNumbers numbers;
    bool read = false;             // false: not a regular file, or it could not be read
    std::vector<int> syntaxLines;  // lines where the menu compiler found an error
};

MenuItemsRead ReadMenuItemNumbers(const std::string& path);
