#include "menulang/string_table.h"

#include "common/string_utils.h"

namespace vx {

void StringTable::Append(StringEntry entry) {
    firstByName_.try_emplace(entry.name, entries_.size());
    entries_.push_back(std::move(entry));
}

const std::string* StringTable::FindString(std::string_view name) const {
    const auto found = firstByName_.find(UpperCaseCountry(name));
    return found == firstByName_.end() ? nullptr : &entries_[found->second].text;
}

void CompileStringTable(MenuLexer& lexer, StringTable& table, const ClockPlacer& placeClock) {
    for (;;) {
        const MenuToken token = lexer.NextToken();
        if (token == MenuToken::EndOfFile) return;
        if (token == MenuToken::Begin) break;
    }
    // Not cleared between literals: several texts after one name give
    // several entries of that name.
    std::string lastName;
    for (;;) {
        const MenuToken token = lexer.NextToken();
        if (token == MenuToken::End || token == MenuToken::EndOfFile) return;
        if (token == MenuToken::Identifier) {
            std::string name = UpperCaseCountry(lexer.TokenText());
            if (name.find("/CLOCK") != std::string::npos) {
                if (placeClock)
                    placeClock({name.find("NOSEC") != std::string::npos,
                                name.find("DOWN") != std::string::npos});
            } else if (name.size() <= kStringNameMax) {
                lastName = std::move(name);
            }
        } else if (token == MenuToken::Literal) {
            table.Append({lastName, lexer.TokenText()});
        }
    }
}

}  // namespace vx
