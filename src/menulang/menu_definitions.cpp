#include "menulang/menu_definitions.h"

#include "common/string_utils.h"

namespace vx {

NamedObject::NamedObject(std::string_view name) : name_(UpperCaseCountry(name)) {}

uint16_t CommandTable::Append(std::string_view name) {
    entries_.emplace_back(name);
    // Numbers follow the order of appending: the first entry gets cmFirstUserCommand, the third
    // that plus 2. The range is not checked here; the compiler tests it before it appends.
    return uint16_t(cmFirstUserCommand + entries_.size() - 1);
}

const CommandEntry* CommandTable::EntryFor(uint16_t command) const {
    // The cast makes a command below the user range wrap to a large index: one less than
    // cmFirstUserCommand gives 65535, which the size test then turns into nullptr.
    const std::size_t index = uint16_t(command - cmFirstUserCommand);
    return index < entries_.size() ? &entries_[index] : nullptr;
}

Definition& DefinitionList::Append(std::unique_ptr<Definition> definition) {
    definitions_.push_back(std::move(definition));
    return *definitions_.back();
}

bool DefinitionList::HoldsMenu() const {
    for (const auto& definition : definitions_) {
        // The list holds blocks and menus through their common base, so the type is asked of each
        // object.
        if (dynamic_cast<const MenuDefinition*>(definition.get())) return true;
    }
    return false;
}

Definition* DefinitionList::FindDefinition(std::string_view name) const {
    const std::string key = UpperCaseCountry(name);
    for (const auto& definition : definitions_) {
        // The first match wins, so of two definitions with one name the later is not found.
        if (definition->Name() == key) return definition.get();
    }
    return nullptr;
}

}  // namespace vx
