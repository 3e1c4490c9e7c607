#include "exec/batch_script.h"

#include <cstddef>
#include <vector>

#include "exec/shell_words.h"
#include "platform/cp437.h"

namespace vx {
namespace {

enum class Context {
    Top,           // the script's own command lines
    Substitution,  // $( ... )
    Backquote,     // ` ... `
    Double,        // " ... "
    Single,        // ' ... '
    Body,          // here-document body the shell expands (as in "...")
    LiteralBody,   // here-document body with a quoted delimiter
};

bool IsCode(Context context) {
    return context == Context::Top || context == Context::Substitution ||
           context == Context::Backquote;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct Heredoc {
    std::string delimiter;
    bool stripTabs = false;
    bool literal = false;
};

struct Frame {
    Context context = Context::Top;
    // Inside a backquote that stands in "...": the shell removes one level of
    // backslashes there, so quotes we insert must be written \".
    bool escapedQuotes = false;
    int openParens = 0;            // Substitution: '(' not closed yet
    std::vector<Heredoc> pending;  // code frames: bodies that start at the next newline
    Heredoc body;                  // Body, LiteralBody: how the body ends
};

std::string WithoutCrBeforeLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) continue;
        out += text[i];
    }
    return out;
}

class Translator {
  public:
    Translator(std::string_view batch, const BatchScriptOptions& options)
        : text_(WithoutCrBeforeLf(batch)), options_(options) {
        out_.reserve(text_.size() + text_.size() / 4);
        frames_.push_back(Frame{});
    }

    std::string Run() {
        while (pos_ < text_.size()) {
            if (lineStart_) {
                lineStart_ = false;
                StartLine();
                continue;
            }
            Step();
        }
        return std::move(out_);
    }

  private:
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    char Current() const { return At(pos_); }
    Frame& Top() { return frames_.back(); }

    void Copy(size_t count) {
        for (size_t i = 0; i < count && pos_ < text_.size(); ++i) out_ += text_[pos_++];
    }

    bool IsPercentForm(size_t i) const {
        return At(i) == '%' && (At(i + 1) == '%' || IsDigit(At(i + 1)));
    }

    void Push(Context context) {
        Frame frame;
        frame.context = context;
        frame.escapedQuotes = Top().escapedQuotes ||
                              (context == Context::Backquote && Top().context == Context::Double);
        frames_.push_back(std::move(frame));
    }

    void Pop() {
        if (frames_.size() > 1) frames_.pop_back();
    }

    // Index of the innermost here-document body, or 0 when none is open.
    size_t OpenBody() const { return bodies_.empty() ? 0 : bodies_.back(); }

    void StartBody() {
        Heredoc heredoc = std::move(Top().pending.front());
        Top().pending.erase(Top().pending.begin());
        Frame frame;
        frame.context = heredoc.literal ? Context::LiteralBody : Context::Body;
        frame.body = std::move(heredoc);
        bodies_.push_back(frames_.size());
        frames_.push_back(std::move(frame));
    }

    void StartLine() {
        if (const size_t body = OpenBody(); body != 0) {
            EndBodyAtDelimiter(body);
        } else if (frames_.size() == 1) {
            StartCommandLine();
        }
    }

    void EndBodyAtDelimiter(size_t body) {
        const Heredoc& heredoc = frames_[body].body;
        size_t start = pos_;
        if (heredoc.stripTabs) {
            while (At(start) == '\t') ++start;
        }
        size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        if (std::string_view(text_).substr(start, end - start) != heredoc.delimiter) return;
        Copy(end - pos_ + 1);
        frames_.resize(body);
        while (!bodies_.empty() && bodies_.back() >= body) bodies_.pop_back();
        lineStart_ = true;
        previous_ = '\n';
        if (!Top().pending.empty()) StartBody();
    }

    // The batch-only forms at the start of a command line.
    void StartCommandLine() {
        while (IsBlank(Current())) Copy(1);
        if (Current() == '@') ++pos_;
        size_t end = pos_;
        while (IsLetter(At(end))) ++end;
        const std::string word = Cp437UpperCase(std::string_view(text_).substr(pos_, end - pos_));
        const char after = At(end);
        // `pause()` would define a function of that name: not the batch verb.
        const bool wordEnds = after == '\0' || (EndsShellWord(after) && after != '(' && after != ')');
        if (word == "REM" && (after == '\0' || IsBlank(after) || after == '\n')) {
            SkipToLineEnd();
        } else if (word == "ECHO" && IsEchoOff(end)) {
            SkipToLineEnd();
        } else if ((word == "CLS" || word == "PAUSE") && wordEnds) {
            out_ += QuoteShellWord(options_.interpreterPath);
            out_ += word == "CLS" ? " --cls" : " --pause";
            pos_ = end;
            previous_ = 'S';
        }
    }

    bool IsEchoOff(size_t i) const {
        if (!IsBlank(At(i))) return false;
        while (IsBlank(At(i))) ++i;
        size_t end = i;
        while (IsLetter(At(end))) ++end;
        if (Cp437UpperCase(std::string_view(text_).substr(i, end - i)) != "OFF") return false;
        while (IsBlank(At(end))) ++end;
        return end == text_.size() || At(end) == '\n';
    }

    void SkipToLineEnd() {
        const size_t end = text_.find('\n', pos_);
        pos_ = end == std::string::npos ? text_.size() : end;
    }

    void Step() {
        const char c = Current();
        const Context context = Top().context;
        if (c == '%') {
            Percent();
        } else if (context == Context::LiteralBody || context == Context::Single) {
            if (c == '\'' && context == Context::Single) Pop();
            Copy(1);
        } else if (c == '\\') {
            Backslash();
        } else if (c == '$' && At(pos_ + 1) == '(') {
            Copy(2);
            Push(Context::Substitution);
            previous_ = '(';
            return;
        } else if (context == Context::Double || context == Context::Body) {
            if (c == '"' && context == Context::Double) {
                Pop();
            } else if (c == '`') {
                Push(Context::Backquote);
            }
            Copy(1);
        } else {
            CodeCharacter(c);
            return;
        }
        if (c == '\n') lineStart_ = true;
        previous_ = c;
    }

    void CodeCharacter(char c) {
        Frame& frame = Top();
        switch (c) {
            case '\'':
                Push(Context::Single);
                break;
            case '"':
                Push(Context::Double);
                break;
            case '`':
                if (frame.context == Context::Backquote) {
                    Pop();
                } else {
                    Push(Context::Backquote);
                }
                break;
            case '(':
                if (frame.context == Context::Substitution) ++frame.openParens;
                break;
            case ')':
                if (frame.context == Context::Substitution) {
                    if (frame.openParens == 0) {
                        Copy(1);
                        Pop();
                        previous_ = c;
                        return;
                    }
                    --frame.openParens;
                }
                break;
            case '#':
                if (StartsShellWordAfter(previous_)) {
                    const size_t end = text_.find('\n', pos_);
                    Copy((end == std::string::npos ? text_.size() : end) - pos_);
                    return;
                }
                break;
            case '<':
            case '>':
                Redirection();
                return;
            case '\n':
                Copy(1);
                lineStart_ = true;
                previous_ = '\n';
                if (!Top().pending.empty()) StartBody();
                return;
            default:
                break;
        }
        Copy(1);
        previous_ = c;
    }

    void Percent() {
        const char next = At(pos_ + 1);
        const Context context = Top().context;
        if (next == '%') {
            out_ += '%';
            pos_ += 2;
        } else if (IsDigit(next) && context != Context::LiteralBody) {
            Parameter(next);
            pos_ += 2;
        } else {
            Copy(1);
        }
        previous_ = '%';
    }

    void Parameter(char digit) {
        const std::string quote = Top().escapedQuotes ? "\\\"" : "\"";
        const std::string name(1, digit);
        switch (Top().context) {
            case Context::Double:
            case Context::Body:
                out_ += "${" + name + "}";
                break;
            case Context::Single:
                out_ += "'" + quote + "${" + name + "}" + quote + "'";
                break;
            default:
                out_ += "${" + name + "+" + quote + "${" + name + "}" + quote + "}";
                break;
        }
    }

    void Backslash() {
        if (IsPercentForm(pos_ + 1)) {
            // The % form is replaced first; the backslash then stands before
            // its text: in code that is a no-op, in "..." a literal backslash.
            if (!IsCode(Top().context)) out_ += "\\\\";
            ++pos_;
            return;
        }
        Copy(2);
        previous_ = 'x';
    }

    void Redirection() {
        if (Current() == '<' && At(pos_ + 1) == '<') {
            HeredocOperator();
            return;
        }
        const char op = Current();
        Copy(1);
        const char next = Current();
        if ((op == '>' && (next == '>' || next == '|')) || (op == '<' && next == '>')) Copy(1);
        previous_ = '>';
        if (Current() == '&') {
            Copy(1);  // a descriptor follows, not a file
            return;
        }
        while (IsBlank(Current())) Copy(1);
        if (Cp437UpperCase(std::string_view(text_).substr(pos_, 3)) == "NUL" &&
            (pos_ + 3 == text_.size() || EndsShellWord(At(pos_ + 3)))) {
            out_ += "/dev/null";
            pos_ += 3;
            previous_ = 'L';
        }
    }

    void HeredocOperator() {
        Copy(2);
        previous_ = '<';
        if (Current() == '<') {  // <<< is not a here-document
            Copy(1);
            return;
        }
        Heredoc heredoc;
        if (Current() == '-') {
            heredoc.stripTabs = true;
            Copy(1);
        }
        while (IsBlank(Current())) Copy(1);
        bool quoted = false;
        while (pos_ < text_.size() && !EndsShellWord(Current())) {
            const char c = Current();
            Copy(1);
            if (c == '\'' || c == '"') {
                quoted = true;
                while (pos_ < text_.size() && Current() != c) {
                    if (c == '"' && Current() == '\\' && pos_ + 1 < text_.size()) Copy(1);
                    heredoc.delimiter += Current();
                    Copy(1);
                }
                Copy(1);
            } else if (c == '\\') {
                quoted = true;
                if (pos_ < text_.size()) {
                    heredoc.delimiter += Current();
                    Copy(1);
                }
            } else {
                heredoc.delimiter += c;
            }
        }
        if (heredoc.delimiter.empty() && !quoted) return;
        heredoc.literal = quoted;
        Top().pending.push_back(std::move(heredoc));
    }

    const std::string text_;
    const BatchScriptOptions& options_;
    std::string out_;
    std::vector<Frame> frames_;
    std::vector<size_t> bodies_;  // indices of the body frames in frames_, innermost last
    size_t pos_ = 0;
    bool lineStart_ = true;
    char previous_ = '\n';  // last character read, for the start of a comment
};

}  // namespace

std::string TranslateBatchToShell(std::string_view batch, const BatchScriptOptions& options) {
    return Translator(batch, options).Run();
}

std::string QuoteShellWord(std::string_view word) {
    std::string out = "'";
    for (const char c : word) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

}  // namespace vx
