/*
 * Compares the names collected from a whole menu file and returns a warning for each that does not
 * fit the others. It first gathers the names used by items, then walks the definitions, then the
 * items, and last the string-table names. The item pass needs the map that the definition pass
 * fills, so their order matters. Names are compared exactly, which works because they arrive
 * upper-cased.
 */
#include "menulang/menu_cross_reference.h"

#include <map>
#include <set>

namespace vx {

std::vector<MenuWarning> CheckCrossReferences(const MenuCrossReference& names) {
    using Kind = MenuCrossReference::DefinitionKind;
    std::vector<MenuWarning> warnings;
    const std::set<std::string> named = [&names] {
        std::set<std::string> set;
        for (const auto& item : names.itemIdentifiers) set.insert(item.name);
        return set;
    }();

    std::map<std::string, SourcePosition> defined;  // the first of each name
    for (const auto& definition : names.definitions) {
        const auto& site = definition.site;
        const auto [first, isNew] = defined.emplace(site.name, site.where);
        const bool isMenu = definition.kind == Kind::FirstMenu || definition.kind == Kind::Menu;
        // The branches exclude each other, so a definition gets one warning at most, and a
        // repeated name is not also reported as unused.
        if (!isNew) {
            warnings.push_back({site.where, MessageQuote(site.name) +
                                                " is defined again: items run the one on line " +
                                                std::to_string(first->second.line)});
        } else if (site.name.empty() && !isMenu) {
            warnings.push_back(
                {site.where, "command block without a name before its BEGIN: no item can run it"});
        } else if (definition.kind == Kind::Block && !named.count(site.name)) {
            // Resource blocks match neither this branch nor the next and stay silent when no item
            // names them.
            warnings.push_back(
                {site.where, "command block \"" + site.name + "\" is run by no item"});
        } else if (definition.kind == Kind::Menu && !named.count(site.name)) {
            warnings.push_back(
                {site.where, "menu \"" + site.name +
                                 "\" is never installed: only the first MENU is, and "
                                 "others through an item that names them"});
        }
    }

    std::set<std::string> reported;
    for (const auto& item : names.itemIdentifiers) {
        // The order of the two tests matters: a name enters `reported` only if it has no
        // definition, and then only its first item is reported. Built-in identifiers do not get
        // here, as the compiler records just the ones it gave a user number.
        if (defined.count(item.name) || !reported.insert(item.name).second) continue;
        warnings.push_back({item.where, MessageQuote(item.name) +
                                            " names no command block, menu or built-in identifier: "
                                            "the item does nothing"});
    }

    // A string-table name is looked up among the items, not the definitions, since its text
    // belongs to an item.
    for (const auto& string : names.stringNames) {
        if (named.count(string.name)) continue;
        warnings.push_back(
            {string.where, "string-table name \"" + string.name +
                               "\" is the identifier of no item: its text is never shown"});
    }
    return warnings;
}

}  // namespace vx
