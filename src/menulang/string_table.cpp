#include "menulang/string_table.h"

#include "common/string_utils.h"

namespace vx {

const std::string* StringTable::FindString(std::string_view name) const {
    const std::string key = UpperCaseCountry(name);
    for (const StringEntry& entry : entries_)
        if (entry.name == key) return &entry.text;
    return nullptr;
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
