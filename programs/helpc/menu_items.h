// The command numbers a menu file gives its items, found by compiling it as
// the shell does, so that a help source can name items by identifier.
#pragma once

#include <string>
#include <vector>

#include "help/help_compiler.h"

struct MenuItemsRead {
    vx::MenuItemNumbers numbers;
    std::string error;             // why the file could not be read; empty once read
    std::vector<int> syntaxLines;  // lines where the menu compiler found an error
};

MenuItemsRead ReadMenuItemNumbers(const std::string& path);
