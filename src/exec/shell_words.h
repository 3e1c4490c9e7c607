// Where POSIX shell words end. The batch translator and the batch-line
// expansion must read a line the same way, or a value inserted by one could
// land in another quoting context than the other expects.
#pragma once

namespace vx {

// Characters that end an unquoted shell word.
constexpr bool EndsShellWord(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case ';':
        case '&':
        case '|':
        case '<':
        case '>':
        case '(':
        case ')':
            return true;
        default:
            return false;
    }
}

// Characters after which a `#` starts a comment (a redirection does not
// start a word there).
constexpr bool StartsShellWordAfter(char c) {
    return c != '<' && c != '>' && EndsShellWord(c);
}

}  // namespace vx
