// What the menu compiler says about a file. Every problem goes to one sink:
// the interactive shell shows the errors as boxes and keeps quiet about the
// rest (real implementation: ShellApp), `velkorix --check` prints them all
// as lines (MenuCheckPrinter in src/shell).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/alert_flags.h"

namespace vx {

// Where a token stands in the file: 1-based line and column (in characters).
struct SourcePosition {
    int32_t line = 0;
    int32_t column = 0;
    bool operator==(const SourcePosition&) const = default;
};

enum class DiagnosticSeverity {
    Error,    // the interactive shell shows a box for it
    Warning,  // accepted silently, but not what the author meant
};

// The box of an error: `format` holds one %d for `line`, the line counter
// of the lexer (which may differ from where the token stands).
struct SyntaxErrorBox {
    std::string format;
    int32_t line = 0;
    AlertFlags alertFlags = 0;
};

struct MenuDiagnostic {
    DiagnosticSeverity severity = DiagnosticSeverity::Warning;
    SourcePosition where;
    std::string message;  // English, code page 437 where it quotes the file
    SyntaxErrorBox box;   // errors only
};

// Pieces of messages: a text in double quotes, a code point as U+20AC.
std::string MessageQuote(std::string_view text);
std::string CodePointLabel(char32_t codePoint);

class MenuDiagnostics {
  public:
    virtual ~MenuDiagnostics() = default;
    virtual void Report(const MenuDiagnostic& diagnostic) = 0;
};

}  // namespace vx
