#include "menulang/menu_lexer.h"

#include <array>
#include <limits>

#include "catalogue/message_catalogue.h"
#include "common/string_utils.h"

namespace vx {
namespace {

struct Keyword {
    std::string_view word;
    MenuToken token;
};

// Searched in this order; the first match wins.
constexpr std::array<Keyword, 20> kKeywords = {{
    {"BEGIN", MenuToken::Begin},
    {"{", MenuToken::Begin},
    {"END", MenuToken::End},
    {"}", MenuToken::End},
    {"POPUP", MenuToken::Popup},
    {"MENUITEM", MenuToken::MenuItem},
    {"MENUEDIT", MenuToken::MenuEdit},
    {"MENUE", MenuToken::MenuE},
    {"MENUW", MenuToken::MenuW},
    {"MENUF", MenuToken::MenuF},
    {"VELSETUP", MenuToken::VelSetup},
    {"#DEFINE", MenuToken::Define},
    {"ACCELERATORS", MenuToken::Accelerators},
    {"PARAMETER", MenuToken::Parameter},
    {"FILEPARAM", MenuToken::FileParam},
    {"DIALOG", MenuToken::Dialog},
    {"FILEDIALOG", MenuToken::FileDialog},
    {"MENU", MenuToken::Menu},
    {"SEPARATOR", MenuToken::Separator},
    {"STRINGTABLE", MenuToken::StringTable},
}};

// The length of ACCELERATORS, the longest keyword. A longer word skips the search, so a longer
// keyword in the table needs this raised.
constexpr std::size_t kKeywordMax = 12;

MenuToken LookUpKeyword(std::string_view word) {
    if (word.empty() || word.size() > kKeywordMax) return MenuToken::Identifier;
    const std::string key = UpperCaseCountry(word);
    for (const Keyword& keyword : kKeywords) {
        if (key == keyword.word) return keyword.token;
    }
    return MenuToken::Identifier;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

const char* ExpectedWord(MenuToken expected) {
    switch (expected) {
        case MenuToken::Begin:
            return "BEGIN";
        case MenuToken::End:
            return "END";
        case MenuToken::Literal:
            return "LITERAL";
        default:
            return "IDENTIFIER";
    }
}

}  // namespace

// Sums the digits in 64 bits and leaves value untouched on failure. The sign stands before the
// '$': "-$10" gives -16, while "$-10" fails at the '-'.
bool ParseInt32(std::string_view text, int32_t& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    // A sign or '$' with no digit after it is not a number; CutWord then looks it up as a word.
    if (text.empty()) return false;
    // Hexadecimal digits are a 32-bit pattern ($FFFFFFFF is -1), as StrToInt reads them.
    const int64_t limit = base == 16 ? int64_t(std::numeric_limits<uint32_t>::max())
                          : negative ? int64_t(std::numeric_limits<int32_t>::max()) + 1
                                     : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so a long run of digits stops before magnitude can overflow 64
        // bits.
        if (magnitude > limit) return false;
    }
    const uint32_t pattern = uint32_t(magnitude);
    // Unsigned subtraction wraps, so -2147483648 works: 0 - 0x80000000 is 0x80000000 again, the
    // pattern of the lowest int32_t.
    value = int32_t(negative ? 0u - pattern : pattern);
    return true;
}

void MenuLexer::ReadLexerLine() {
    state_.currentLine = file_.ReadLineCut(kLexerLineMax);
    currentLineNumber_ = file_.LinesRead();
    ++state_.lineCounter;
}

std::string MenuLexer::ReadRawLine() {
    ++state_.lineCounter;
    return file_.ReadLine();
}

MenuToken MenuLexer::NextToken() {
    // Position 1 lies beyond the end of an empty line, so the loop below reads a fresh line and
    // nothing left from an earlier file is cut.
    if (state_.lineCounter == 0) {
        state_.currentLine.clear();
        state_.position = 1;
    }
    state_.tokenText.clear();

    for (;;) {
        while (!PositionInLine()) {
            // The end of the file keeps the position beyond the last line, so
            // that every later call answers EndOfFile again.
            if (file_.AtEnd()) {
                tokenPosition_ = {file_.LinesRead(), int32_t(state_.currentLine.size()) + 1};
                return MenuToken::EndOfFile;
            }
            state_.position = 1;
            ReadLexerLine();
        }
        while (PositionInLine() && CharAtPosition() <= ' ') ++state_.position;
        if (PositionInLine()) break;
    }
    tokenPosition_ = {currentLineNumber_, state_.position};

    // A comma is a token only where a word would start; CutWord drops one met inside a word, so
    // A,B reads as AB.
    if (CharAtPosition() == ',') {
        ++state_.position;
        return MenuToken::Comma;
    }
    // Looks at the first character of the line, not the current one: a star after a blank starts a
    // word. The next line is loaded at once, and position needs no reset because it is still 1
    // here.
    if (state_.currentLine.front() == '*') {
        ReadLexerLine();
        return MenuToken::Comment;
    }

    const MenuToken token = CutWord();
    if (token == MenuToken::Separator) TakeRestOfLine();
    return token;
}

MenuToken MenuLexer::CutWord() {
    bool insideQuotes = false;
    std::string& text = state_.tokenText;
    text.reserve(kTokenTextMax);
    SourcePosition droppedComma;
    do {
        const char c = char(CharAtPosition());
        // Quotes stay out of the text, and what stands before the opening one joins it: AB"C D" is
        // the literal ABC D. The closing quote returns at once, so "BEGIN" in quotes is never
        // looked up as a keyword.
        if (c == '"') {
            insideQuotes = !insideQuotes;
            if (!insideQuotes) {
                ++state_.position;
                if (droppedComma.line != 0)
                    Warn(droppedComma,
                         "comma dropped from \"" + text + "\": a quoted text cannot hold a comma");
                return MenuToken::Literal;
            }
        } else if (c != ',') {
            text += c;
        } else if (insideQuotes && droppedComma.line == 0) {
            droppedComma = {currentLineNumber_, state_.position};
        }
        ++state_.position;
    } while (text.size() < kTokenTextMax && PositionInLine() &&
             (CharAtPosition() > ' ' || insideQuotes));
    // Blanks do not stop the loop inside quotes, so it ended either at the length limit with
    // characters left, or at the end of the line.
    if (insideQuotes && PositionInLine())
        Warn(tokenPosition_,
             "quoted text longer than 80 characters: the rest is read as more words");
    else if (insideQuotes)
        Warn(tokenPosition_, "no closing quote on this line: \"" + text + "\" is read as a word");

    int32_t number = 0;
    if (ParseInt32(text, number)) return MenuToken::Literal;
    return LookUpKeyword(text);
}

void MenuLexer::TakeRestOfLine() {
    // Tabs and other control characters go with the blanks, so that a
    // separator followed only by a tab stays a plain line.
    while (PositionInLine() && CharAtPosition() <= ' ') ++state_.position;
    std::string rest;
    if (PositionInLine()) rest = state_.currentLine.substr(state_.position - 1);
    state_.position = uint16_t(state_.currentLine.size() + 1);
    // Runs after the blanks are skipped, so blanks inside the quotes survive: SEPARATOR "  Files"
    // keeps its two.
    std::erase(rest, '"');
    state_.restOfLine = rest.empty() ? std::string(1, '\xC4') : rest;
}

void MenuLexer::ReportSyntaxError(MenuToken expected, SourcePosition where, std::string message) {
    MenuDiagnostic error;
    error.severity = DiagnosticSeverity::Error;
    error.where = where;
    error.message = std::move(message);
    error.box.format =
        CatalogueText(kMsgLineNumber) + ExpectedWord(expected) + CatalogueText(kMsgExpected);
    error.box.line = state_.lineCounter;
    error.box.alertFlags = kSyntaxErrorAlertFlags;
    diagnostics_.Report(error);
}

void MenuLexer::Warn(SourcePosition where, std::string message) {
    MenuDiagnostic warning;
    warning.where = where;
    warning.message = std::move(message);
    diagnostics_.Report(warning);
}

}  // namespace vx
