/*
 * Compiles a STRINGTABLE statement into entries that are looked up by name. CompileStringTable
 * skips to BEGIN, then remembers the last identifier and appends an entry to the table for each
 * literal that follows, until END or the end of the file. Doubtful input brings a warning and
 * compiling goes on. Clock identifiers go to placeClock and make no entry.
 */
#include "menulang/string_table.h"

#include <map>

#include "common/string_utils.h"

namespace vx {

void StringTable::Append(StringEntry entry) {
    // Keeps the index of the first entry when the name is already there. This must come before the
    // push: entries_.size() is still the index of the new entry, and its name has not been moved
    // away.
    firstByName_.try_emplace(entry.name, entries_.size());
    entries_.push_back(std::move(entry));
}

const std::string* StringTable::FindString(std::string_view name) const {
    const auto found = firstByName_.find(UpperCaseCountry(name));
    return found == firstByName_.end() ? nullptr : &entries_[found->second].text;
}

namespace {

bool Skippable(MenuToken token) {
    return token == MenuToken::Comma || token == MenuToken::Comment;
}

}  // namespace

void CompileStringTable(MenuLexer& lexer, StringTable& table, const ClockPlacer& placeClock) {
    const SourcePosition statementAt = lexer.TokenPosition();
    for (;;) {
        const MenuToken token = lexer.NextToken();
        if (token == MenuToken::EndOfFile) {
            lexer.Warn(statementAt, "STRINGTABLE without BEGIN: the file ends first");
            return;
        }
        if (token == MenuToken::Begin) break;
        if (!Skippable(token))
            lexer.Warn(lexer.TokenPosition(), "stray " + MessageQuote(lexer.TokenText()) +
                                                  " before the BEGIN of STRINGTABLE is skipped");
    }
    // Not cleared between literals: several texts after one name give
    // several entries of that name.
    std::string lastName;
    SourcePosition lastNameAt;
    // Starts true so that the first name, with none before it, brings no warning.
    bool lastNameHasText = true;
    std::map<std::string, int32_t> firstTextLine;
    for (;;) {
        const MenuToken token = lexer.NextToken();
        if (token == MenuToken::End) return;
        if (token == MenuToken::EndOfFile) {
            lexer.Warn(statementAt, "STRINGTABLE without END: it takes the rest of the file");
            return;
        }
        if (token == MenuToken::Identifier) {
            std::string name = UpperCaseCountry(lexer.TokenText());
            // Tested before the length, so a clock identifier may exceed kStringNameMax. It leaves
            // lastName alone: a text after it goes to the name before the clock.
            if (name.find("/CLOCK") != std::string::npos) {
                if (placeClock)
                    placeClock({name.find("NOSEC") != std::string::npos,
                                name.find("DOWN") != std::string::npos});
            } else if (name.size() > kStringNameMax) {
                lexer.Warn(lexer.TokenPosition(),
                           "name " + MessageQuote(lexer.TokenText()) + " is longer than " +
                               std::to_string(kStringNameMax) +
                               " characters and ignored: its text goes to the name before it");
            } else {
                if (!lastNameHasText)
                    lexer.Warn(lastNameAt,
                               "string-table name " + MessageQuote(lastName) + " has no text");
                lastName = std::move(name);
                lastNameAt = lexer.TokenPosition();
                lastNameHasText = false;
            }
        } else if (token == MenuToken::Literal) {
            const SourcePosition textAt = lexer.TokenPosition();
            if (lastName.empty()) {
                lexer.Warn(textAt, "text " + MessageQuote(lexer.TokenText()) +
                                       " has no name before it: it is never shown");
            } else if (const auto [first, isNew] = firstTextLine.emplace(lastName, textAt.line);
                       !isNew) {
                lexer.Warn(textAt, "second text for " + MessageQuote(lastName) +
                                       ": only the one on line " + std::to_string(first->second) +
                                       " is shown");
            } else {
                // Reached at the first text of a name in this statement, so a name with several
                // texts is listed once, at the place of the name and not of the text.
                lexer.CrossReference().stringNames.push_back({lastName, lastNameAt});
            }
            lastNameHasText = true;
            // Texts warned about above are appended too, under an empty name or as duplicates that
            // FindString passes over.
            table.Append({lastName, lexer.TokenText()});
        } else if (!Skippable(token)) {
            // Keywords end up here as well: an entry cannot be named DIALOG, and a text after that
            // word goes to the name before it.
            lexer.Warn(lexer.TokenPosition(),
                       "stray " + MessageQuote(lexer.TokenText()) + " in STRINGTABLE is skipped");
        }
    }
}

}  // namespace vx
