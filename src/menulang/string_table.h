// The STRINGTABLE statement of a menu file: status-line hints for user
// items, by identifier, and the placement of the clock.
//
//   STRINGTABLE ... BEGIN
//     IDEDIT "Edite le fichier"      hint of the items that run IDEDIT
//     /CLOCK/NOSEC/DOWN              a clock (NOSEC: no seconds; DOWN: bottom row)
//   END
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "menulang/menu_lexer.h"

namespace vx {

inline constexpr std::size_t kStringNameMax = 32;

struct StringEntry {
    std::string name;  // upper-cased; empty when no identifier came before the text
    std::string text;  // the literal as the lexer delivered it
    bool operator==(const StringEntry&) const = default;
};

// Entries in file order, duplicates kept; a lookup finds the first. The
// status line looks a hint up at every frame: lookups go by an index, so a
// table of any size costs them no more.
class StringTable {
  public:
    void Append(StringEntry entry);
    // The text of the first entry named `name` (compared upper-cased), or nullptr.
    const std::string* FindString(std::string_view name) const;
    std::size_t Size() const { return entries_.size(); }
    const StringEntry& operator[](std::size_t index) const { return entries_[index]; }

  private:
    std::vector<StringEntry> entries_;
    std::unordered_map<std::string, std::size_t> firstByName_;
};

// What a /CLOCK identifier asks for.
struct ClockRequest {
    bool withoutSeconds = false;  // NOSEC: hh:mm only
    bool onBottomRow = false;     // DOWN: the status line's row, else the menu bar's
    bool operator==(const ClockRequest&) const = default;
};
using ClockPlacer = std::function<void(const ClockRequest&)>;

// Reads the statement after its STRINGTABLE token: everything up to BEGIN
// (or the end of the file), then entries up to END. Each /CLOCK identifier
// calls `placeClock` once.
void CompileStringTable(MenuLexer& lexer, StringTable& table, const ClockPlacer& placeClock);

}  // namespace vx
