// The second expansion of lines written to the batch file. velkorix-cmd runs
// the batch file as one /bin/sh script, so a global string, a parameter value
// or the password inserted into a batch line must stay one literal word,
// whatever it holds (a file name chosen in a dialog, a value read from a data
// file). Each is quoted by the shell context it lands in, by the rule
// velkorix-cmd applies to %0-%9:
//   code (also inside $(...) and backquotes)   'value'   ( ' as '\'' )
//   inside "..."                               \ " $ ` escaped by a backslash
//   inside '...'                               ' as '\''
//   here-document body                          \ $ ` escaped; quoted delimiter: as is
// An enclosing backquote adds its level of backslashes. A `%` of the value is
// written `%%` (velkorix-cmd makes it `%` again); CR and LF become blanks, so
// that the line stays one line. An empty value inserts nothing. The inserted
// value is not examined again: %NAME% inside it stays text. Environment
// values (%NAME% in the line) are inserted as text, as the plain expansion
// does. A line whose inserted values would make it equal to its here-
// document's delimiter gets a leading blank: a value never ends the body.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exec/macro_expansion.h"

namespace vx {

// Where the next character of the batch file stands for /bin/sh. One
// context follows the whole file, line after line.
class ShellQuoteContext {
  public:
    ShellQuoteContext();

    // The text of a line (host or CP437 bytes: only ASCII matters), then its end.
    void Feed(std::string_view text);
    void EndLine();

    // `value` as it must be written here to reach the program as literal text.
    std::string Quote(std::string_view value) const;
    // A backslash written just before this position escapes what follows.
    bool EscapePending() const { return escape_; }
    void ClearEscape();
    bool InCode() const;

    // Inside a here-document body, a line that equals its delimiter ends it
    // (true: the body is closed).
    bool EndsBody(std::string_view line);
    // The same test without closing the body.
    bool WouldEndBody(std::string_view line) const;

  private:
    enum class Kind { Code, Substitution, Backquote, Double, Single, Body, LiteralBody };
    struct Frame {
        Kind kind = Kind::Code;
        int parens = 0;
    };
    struct Heredoc {
        std::string delimiter;
        bool stripTabs = false;
        bool literal = false;
    };

    void Step(char c);
    void FinishDelimiter();
    void Push(Kind kind) { frames_.push_back(Frame{kind, 0}); }
    void Pop() {
        if (frames_.size() > 1) frames_.pop_back();
    }
    Kind Top() const { return frames_.back().kind; }

    std::vector<Frame> frames_;
    std::vector<Heredoc> pending_;
    std::vector<Heredoc> bodies_;  // parallel to the Body frames on the stack
    bool escape_ = false;
    bool comment_ = false;
    bool dollar_ = false;
    char previous_ = '\n';
    // Reading the delimiter word after "<<".
    int lessRun_ = 0;
    bool readingDelimiter_ = false;
    Heredoc delimiter_;
};

// `line` (trimmed, as written in the block) expanded for the batch file:
// slot macros and, when allowed, %PASSWORD as quoted literal words, then the
// environment pass on the rest. Advances `context` past the line.
std::string ExpandBatchLine(std::string_view line, ShellQuoteContext& context,
                            const MacroSources& sources, bool allowPassword = true);

// `word` as one single-quoted shell word ('it'\''s').
std::string SingleQuoted(std::string_view word);

}  // namespace vx
