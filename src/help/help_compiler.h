// The help compiler: a help source (docs/help-source.md) into the bytes of a
// .HLP file. Topics without a number get the next free context of their
// kind; a menu item's topic gets every command number the menu gives its
// identifier. What the layout cannot hold is refused, with the line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_source_parser.h"

namespace vx {

// A menu's item identifiers (upper-cased) and the command numbers of their
// items, in compile order.
using MenuItemNumbers = std::map<std::string, std::vector<uint16_t>>;

struct HelpCompileOptions {
    const MenuItemNumbers* menuItems = nullptr;  // none: .item is refused
    std::string menuName;                        // in messages
};

struct HelpCompileResult {
    std::string bytes;  // the .HLP file; empty when there are errors
    std::vector<HelpDiagnostic> errors;
    std::vector<HelpDiagnostic> warnings;  // the file is written all the same
    bool Ok() const { return errors.empty(); }
};

HelpCompileResult CompileHelpSource(std::string_view source,
                                    const HelpCompileOptions& options = {});

}  // namespace vx
