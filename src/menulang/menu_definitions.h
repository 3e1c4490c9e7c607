// What a menu file compiles to: the command table of user identifiers, and
// the definition list of command blocks and menu bars that items run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shell_commands.h"
#include "toolkit/geometry.h"
#include "toolkit/menu_records.h"

namespace vx {

// Names compare after upper-casing, so a lookup finds MAIN for "Main".
class NamedObject {
  public:
    explicit NamedObject(std::string_view name);
    virtual ~NamedObject() = default;

    const std::string& Name() const { return name_; }

  private:
    std::string name_;  // upper-cased
};

struct CommandEntry : NamedObject {
    using NamedObject::NamedObject;
};

// Entry k is user command 2000 + k, in the order items were compiled; an
// identifier used by several items has several entries.
class CommandTable {
  public:
    uint16_t Append(std::string_view name);
    // The entry of a user command number, or nullptr.
    const CommandEntry* EntryFor(uint16_t command) const;
    std::size_t Size() const { return entries_.size(); }
    const CommandEntry& operator[](std::size_t index) const { return entries_[index]; }

  private:
    std::vector<CommandEntry> entries_;
};

class CommandBlock;
class MenuDefinition;

// What running a definition needs of the application.
class DefinitionRunner {
  public:
    virtual ~DefinitionRunner() = default;
    // Makes the definition's bar the shell's menu bar.
    virtual void InstallMenuBar(MenuDefinition& definition) = 0;
    // Hands the block to the batch runner.
    virtual void RunCommandBlock(const CommandBlock& block) = 0;
};

class Definition : public NamedObject {
  public:
    using NamedObject::NamedObject;
    virtual void Execute(DefinitionRunner& runner) = 0;
};

// A line of a command block holding a character that code page 437 lacks:
// it cannot be run as written, so the whole block is refused.
struct UnrunnableBlockLine {
    int32_t line = 0;        // in the menu file, counted as the lexer counts
    char32_t character = 0;  // the first such character of the line
    bool operator==(const UnrunnableBlockLine&) const = default;
};

class CommandBlock : public Definition {
  public:
    using Definition::Definition;
    void Execute(DefinitionRunner& runner) override { runner.RunCommandBlock(*this); }

    // Trimmed lines in file order; empty lines kept as empty entries.
    std::vector<std::string> lines;
    // Set when a line cannot be run as written: nothing of the block runs.
    std::optional<UnrunnableBlockLine> refusedLine;
};

class MenuDefinition : public Definition {
  public:
    MenuDefinition(std::string_view nameAsWritten, Rect bounds)
        : Definition(nameAsWritten), nameAsWritten(nameAsWritten), bounds(bounds) {}
    void Execute(DefinitionRunner& runner) override { runner.InstallMenuBar(*this); }

    std::string nameAsWritten;  // names the menu's screen file
    Rect bounds;                // of its menu bar
    // Shared so that the installed bar outlives its definition across a reload.
    std::shared_ptr<Menu> menu = std::make_shared<Menu>();
};

// Command blocks and menu definitions in file order.
class DefinitionList {
  public:
    Definition& Append(std::unique_ptr<Definition> definition);
    // True when the list holds a menu bar (the file had a MENU).
    bool HoldsMenu() const;
    // The first definition of that name, or nullptr.
    Definition* FindDefinition(std::string_view name) const;
    std::size_t Size() const { return definitions_.size(); }
    Definition& operator[](std::size_t index) const { return *definitions_[index]; }

  private:
    std::vector<std::unique_ptr<Definition>> definitions_;
};

}  // namespace vx
