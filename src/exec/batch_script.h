// The batch file the shell writes, turned into one /bin/sh script that
// velkorix-cmd runs as `sh -c SCRIPT NAME P1 ...`. The translation is a pure
// function of the text: one left-to-right scan that knows the shell's quoting
// contexts, so that a batch parameter always reaches a program as one literal
// word, whatever characters it holds.
//
// What the scan does:
//   - CR before LF (and a CR ending the text) is dropped.
//   - At the start of a command line: a leading `@` is dropped; `ECHO OFF`
//     and `REM ...` lines (any case) become empty lines (line numbers in the
//     shell's messages still match the batch file); a first word `CLS` or
//     `PAUSE` becomes a call of the interpreter (`'<path>' --cls`,
//     `'<path>' --pause`) and the rest of the line stays, redirections
//     included.
//   - `%%` becomes `%`; `%0`-`%9` become positional parameters by context:
//     in code `${n+"${n}"}` (an absent parameter gives no word), inside
//     "..." and unquoted here-document bodies `${n}`, inside '...'
//     `'"${n}"'`. `$(...)` and backquotes are code again; inside a backquote
//     that stands in "...", the inserted quotes are written `\"`.
//   - A backslash escapes the next character, except a `%` form: that is the
//     batch layer's and is replaced first (in code the backslash is dropped, in
//     "..." and here-document bodies it stays a literal backslash).
//   - Here-documents (`<<WORD`, `<<-WORD`): with a quoted delimiter the body
//     is literal for the shell, so only `%%` becomes `%` in it and `%n` stays
//     text; comments (`#` at the start of a word) are copied unchanged.
//   - `NUL` in any case as the target of `<`, `>`, `>>`, `>|`, `<>` (and
//     `2>` ...) becomes /dev/null.
//   - `%NAME%` and every other `%` stay as written.
#pragma once

#include <string>
#include <string_view>

namespace vx {

struct BatchScriptOptions {
    // Host path of the interpreter, called back for CLS and PAUSE lines.
    std::string interpreterPath;
};

// The /bin/sh script for a batch file's text (bytes in the host's charset).
// Total: any bytes give a script; at most a fixed multiple of the input
// plus the interpreter path once per line.
std::string TranslateBatchToShell(std::string_view batch, const BatchScriptOptions& options);

// `word` as one single-quoted shell word ('it'\''s').
std::string QuoteShellWord(std::string_view word);

}  // namespace vx
