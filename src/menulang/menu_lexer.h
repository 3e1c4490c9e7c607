// The menu-file lexer: cuts the lines of a .MNU file into tokens and shows
// the one syntax-error box of the menu language. Its state is shared with the
// command-block reader (same file position, same line counter) and lives from
// one call to the next while one file is compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menulang/menu_cross_reference.h"
#include "menulang/menu_diagnostics.h"
#include "menulang/menu_source.h"
#include "toolkit/alert_flags.h"

namespace vx {

// Token codes; the numbers are part of the language (ReportSyntaxError and
// the string-table hook see them).
enum class MenuToken : uint8_t {
    Identifier = 0,
    Begin = 1,  // BEGIN or {
    End = 2,    // END or }
    Popup = 3,
    MenuItem = 4,
    MenuEdit = 5,
    MenuF = 6,
    MenuE = 7,
    MenuW = 8,
    VelSetup = 9,
    Literal = 10,  // quoted text or 32-bit integer
    Comma = 11,
    Comment = 12,
    Define = 13,
    Accelerators = 14,
    Dialog = 15,
    Parameter = 16,
    FileParam = 17,
    FileDialog = 18,
    Menu = 19,
    Separator = 20,
    StringTable = 21,
    EndOfFile = 22,
};

inline constexpr std::size_t kLexerLineMax = 255;
inline constexpr std::size_t kTokenTextMax = 80;

// The lexer's state, shared by its calls within one compile (a compile
// makes its own). A `lineCounter` of 0 means the next token begins on an
// empty line.
struct MenuLexerState {
    std::string currentLine;  // at most kLexerLineMax characters
    uint16_t position = 1;    // 1-based: next character to look at
    int32_t lineCounter = 0;  // lines read from the file so far
    std::string tokenText;    // at most kTokenTextMax characters
    std::string restOfLine;   // what followed SEPARATOR
};

inline constexpr AlertFlags kSyntaxErrorAlertFlags = afError | afOK;

// Message numbers of the error box.
inline constexpr uint16_t kMsgLineNumber = 137;  // "Ligne %d"
inline constexpr uint16_t kMsgExpected = 139;    // " attendu"

class MenuLexer {
  public:
    MenuLexer(MenuLexerState& state, MenuSource& file, MenuDiagnostics& diagnostics)
        : state_(state), file_(file), diagnostics_(diagnostics) {}

    // Also warns, through the diagnostics, of a comma dropped from a quoted
    // text and of a quote that the line does not close.
    MenuToken NextToken();

    // One error: the box "Ligne %d" + BEGIN/END/LITERAL/IDENTIFIER +
    // " attendu" for the current line counter, and `message` for the token
    // at `where`. `expected` is Begin, End, Literal or Identifier.
    void ReportSyntaxError(MenuToken expected, SourcePosition where, std::string message);
    void Warn(SourcePosition where, std::string message);

    // Where the token just read starts (for the end of the file: the end of
    // its last line).
    SourcePosition TokenPosition() const { return tokenPosition_; }
    // The line of the file that the last raw line came from.
    int32_t RawLinePosition() const { return file_.LinesRead(); }
    // The first character CP437 lacks on a line of the file, or nullptr.
    const LackingCharacter* LackingCharacterOn(int32_t line) const { return file_.LackingOn(line); }
    // The names of this compilation, for the checks at its end.
    MenuCrossReference& CrossReference() { return crossReference_; }

    // A whole raw line for a command block (never cut), counted as read.
    std::string ReadRawLine();
    bool AtEndOfFile() const { return file_.AtEnd(); }

    const std::string& TokenText() const { return state_.tokenText; }
    const std::string& RestOfLine() const { return state_.restOfLine; }
    int32_t LineCounter() const { return state_.lineCounter; }

  private:
    void ReadLexerLine();
    MenuToken CutWord();
    void TakeRestOfLine();
    bool PositionInLine() const { return state_.position <= state_.currentLine.size(); }
    uint8_t CharAtPosition() const { return uint8_t(state_.currentLine[state_.position - 1]); }

    MenuLexerState& state_;
    MenuSource& file_;
    MenuDiagnostics& diagnostics_;
    SourcePosition tokenPosition_;
    int32_t currentLineNumber_ = 0;  // the line of the file now in currentLine
    MenuCrossReference crossReference_;
};

// True when `text` reads as a 32-bit integer: optional sign, then decimal
// digits or '$' and up to a 32-bit pattern of hexadecimal digits.
bool ParseInt32(std::string_view text, int32_t& value);

}  // namespace vx
