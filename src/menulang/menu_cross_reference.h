// The names of a menu file that only make sense together: the identifiers
// items name, the blocks and menus defined, the string-table names. Once the
// whole file is read, each is checked against the others.
#pragma once

#include <string>
#include <vector>

#include "menulang/menu_diagnostics.h"

namespace vx {

struct MenuCrossReference {
    struct Site {
        std::string name;  // upper-cased as lookups compare it
        SourcePosition where;
    };
    enum class DefinitionKind {
        Block,          // NAME BEGIN ... END
        ResourceBlock,  // NAME ACCELERATORS BEGIN ... END: kept for resource style
        FirstMenu,      // installed at start
        Menu,           // installed by an item that names it
    };
    struct Definition {
        Site site;
        DefinitionKind kind = DefinitionKind::Block;
    };

    std::vector<Site> itemIdentifiers;  // user identifiers of items, in file order
    std::vector<Definition> definitions;
    std::vector<Site> stringNames;  // one per string-table name
};

struct MenuWarning {
    SourcePosition where;
    std::string message;
};

// An item naming nothing, a block or menu no item names, a name defined
// twice, a string-table name no item has.
std::vector<MenuWarning> CheckCrossReferences(const MenuCrossReference& names);

}  // namespace vx
