// The batch file the shell writes, turned into one /bin/sh script that
// velkorix-cmd sources (`sh -c '. /dev/fd/N' NAME`). The translation is a
// pure function of the text and the run's values: one left-to-right scan,
// the only code in the project that decides shell contexts, so that a batch
// parameter or a value always reaches a program as one literal word,
// whatever bytes it holds.
//
// What the scan does:
//   - CR before LF (and a CR ending the text) is dropped.
//   - At the start of a command line only: a leading `@` is dropped; `ECHO
//     OFF` and `REM ...` lines (any case) become empty lines (line numbers in
//     the shell's messages still match the batch file); a first word `CLS`
//     or `PAUSE` becomes a call of the interpreter (`'<path>' --cls`,
//     `'<path>' --pause`) and the rest of the line stays, redirections
//     included.
//   - `%%` becomes `%`. `%0`-`%9` and the value references (%G1-%G9,
//     %P1-%P9, %PASSWORD, any case, and %NAME%) become parameters and reserved,
//     unexported variables by context:
//        code (also $(...) and backquotes)   ${n+"${n}"}     ${x:+"${x}"}
//        inside "..." or a here-document      ${n}            ${x}
//        (also in a ${...} there; in code, a ${...} is code)
//        inside '...'                         '"${n}"'        '"${x}"'
//        body with a quoted delimiter         the value's bytes (a line break
//                                             in it, or a line that would then
//                                             end the body, is refused)
//        inside $((...))                      ${n} / ${x}, the value a decimal
//                                             integer, else the line is refused
//     A backquote ends, as for the shell, at the first unescaped backquote
//     whatever quotes stand between; its text is translated as code and
//     escaped back (in "...", the inserted quotes are then `\"`).
//     A `$` just before one of them is written `\$` (a literal dollar).
//   - A backslash escapes the next character, except a `%` form: that is the
//     batch layer's and is replaced first (in code the backslash is dropped,
//     in "..." and here-document bodies it stays a literal backslash).
//   - A backslash-newline is read past as sh reads past it (everywhere but
//     inside '...', a comment and a body whose delimiter is quoted) and
//     stays in the script, so that line numbers stay the batch file's.
//   - Inside $(...), `case` and `esac` count only where sh takes them as
//     reserved words (the first word of a command; `esac` as a pattern
//     too), so that a `)` ends a pattern only inside a case.
//   - Comments (`#` at the start of a word in code) are copied unchanged.
//     Inside ${...} no comment, redirection or here-document starts.
//   - `NUL` in any case as the target of `<`, `>`, `>>`, `>|`, `<>` (and
//     `2>` ...) becomes /dev/null.
//   - Every other `%` stays as written.
// The script's first line closes the descriptor it was read from (when
// given), sets the parameters with `set --` and the values the lines use;
// then come the batch's lines, on their own line numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exec/run_values.h"

namespace vx {

struct BatchScriptOptions {
    // Host path of the interpreter, called back for CLS and PAUSE lines.
    std::string interpreterPath;
    // What %1-%9 and the value references stand for (host bytes), and %0.
    RunValues values;
    std::string batchName;
    // The descriptor the shell reads the script from: the first line closes
    // it, so that no program of the batch inherits it.
    std::optional<int> scriptDescriptor;
};

// Why a line is refused: each would let a value decide what the shell runs.
enum class Refusal {
    NotAnInteger,       // a value inside $((...)) that is not a decimal integer
    LineBreakInBody,    // a value with a line break in a body with a quoted delimiter
    EndsBody,           // a value that makes a body line its delimiter
    DelimiterValue,     // a value as a here-document delimiter
    BackquotesTooDeep,  // backquotes nested more than 16 levels
};

struct RefusedLine {
    Refusal why;
    std::string form;  // the reference or parameter concerned ("%G1", "%2"), or empty
    size_t line = 0;   // counts the batch file's lines from 1
};

struct BatchScript {
    std::string script;  // when `error` is empty
    std::string error;   // "line N: why", in English
    std::optional<RefusedLine> refused;
};

// Total: any bytes give a script or an error; the script is at most a fixed
// multiple of the input and the values.
BatchScript TranslateBatchToShell(std::string_view batch, const BatchScriptOptions& options);

// `word` as one single-quoted shell word ('it'\''s').
std::string QuoteShellWord(std::string_view word);

// The reserved shell variable holding a value ("G1" -> __velkorix_G1).
inline constexpr char kReservedVariablePrefix[] = "__velkorix_";

}  // namespace vx
