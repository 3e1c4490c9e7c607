#include "exec/batch_script.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include "platform/cp437.h"

namespace vx {
namespace {

enum class Context {
    Top,           // the script's own command lines
    Substitution,  // $( ... )
    Arithmetic,    // $(( ... ))
    Brace,         // ${ ... }
    Double,        // " ... "
    Single,        // ' ... '
    Body,          // here-document body the shell expands (as in "...")
    LiteralBody,   // here-document body with a quoted delimiter
};

bool IsCode(Context context) {
    return context == Context::Top || context == Context::Substitution;
}

// sh drops a backslash-newline before it reads words, except inside '...',
// a comment and a body whose delimiter is quoted.
bool JoinsLines(Context context) {
    return context != Context::Single && context != Context::LiteralBody;
}

// What the next word of a $(...) can be: a reserved word such as `case`
// counts only where sh's grammar lets one stand.
enum class WordRole {
    Command,      // the first word of a command
    CaseSubject,  // the word after `case`
    CaseIn,       // the `in` after it
    Pattern,      // a pattern of a case, up to its `)`
    Argument,     // any other word
};

// Words after which the next one is again the first word of a command.
bool LeadsToCommand(std::string_view word) {
    for (const std::string_view reserved :
         {"if", "then", "else", "elif", "while", "until", "do", "!", "{"}) {
        if (word == reserved) return true;
    }
    return false;
}

// Backquotes inside backquotes, each level escaped once more.
constexpr int kMaxBackquoteDepth = 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters that end an unquoted shell word.
bool EndsShellWord(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '&' || c == '|' || c == '<' ||
           c == '>' || c == '(' || c == ')';
}

// Characters after which a `#` starts a comment (a redirection does not
// start a word there).
bool StartsShellWordAfter(char c) {
    return c != '<' && c != '>' && EndsShellWord(c);
}

bool IsDecimalInteger(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

struct Heredoc {
    std::string delimiter;
    bool stripTabs = false;
    bool literal = false;
};

struct Frame {
    Context context = Context::Top;
    bool arithmetic = false;            // inside $((...)), in a quote or ${...} there too
    bool quoted = false;                // Brace: inside "..." or a here-document body
    int openParens = 0;                 // Substitution, Arithmetic: '(' not closed yet
    int cases = 0;                      // Substitution: case ... esac not closed yet
    WordRole role = WordRole::Command;  // Substitution: what the next word is
    std::vector<Heredoc> pending;       // code frames: bodies that start at the next newline
    Heredoc body;                       // Body, LiteralBody: how the body ends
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

// A percent form: the parameter number or the reference's name.
struct PercentForm {
    bool parameter = false;
    std::string name;  // "1" or "G1"
    size_t length = 0;
    std::string label;  // as a refusal names it: "%1", "%G1", "%HOME%"
};

// The text of a backquote, read as the shell reads it: verbatim up to the
// first backquote that no backslash escapes, whatever quotes stand between;
// `\\`, `\``, `\$` (and `\"` in "...") lose their backslash, a backslash
// before a line end is removed with it.
struct Backquoted {
    std::string content;
    size_t end = 0;  // just past the closing backquote
};
Backquoted ReadBackquoted(std::string_view text, size_t open, bool inDouble) {
    Backquoted read;
    size_t i = open + 1;
    while (i < text.size() && text[i] != '`') {
        if (text[i] != '\\' || i + 1 == text.size()) {
            read.content += text[i++];
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\' || next == '`' || next == '$' || (inDouble && next == '"')) {
            read.content += next;
        } else if (next != '\n') {
            read.content += '\\';
            read.content += next;
        }
        i += 2;
    }
    read.end = std::min(i + 1, text.size());
    return read;
}

// A translated backquote's text, escaped so that the shell reads it back.
std::string EscapedForBackquote(std::string_view text, bool inDouble) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '`' || (inDouble && c == '"')) out += '\\';
        out += c;
    }
    return out;
}

// A whole batch file, or the text of a backquote (a fragment: no batch-only
// forms, no first line).
struct Scope {
    bool fragment = false;
    int depth = 0;
};

std::string Reason(const RefusedLine& refused) {
    switch (refused.why) {
        case Refusal::NotAnInteger:
            return refused.form + " is not a decimal integer inside $((...))";
        case Refusal::LineBreakInBody:
            return refused.form +
                   " holds a line break inside a here-document with a quoted delimiter";
        case Refusal::EndsBody:
            return refused.form + " would end the here-document";
        case Refusal::DelimiterValue:
            return "a here-document delimiter holds " + refused.form;
        case Refusal::BackquotesTooDeep:
            break;
    }
    return "backquotes nested too deeply";
}

class Translator {
  public:
    Translator(std::string_view batch, const BatchScriptOptions& options, Scope scope = {})
        : text_(scope.fragment ? std::string(batch) : WithoutCrBeforeLf(batch)),
          options_(options),
          scope_(scope) {
        out_.reserve(text_.size() + text_.size() / 4);
        frames_.push_back(Frame{});
        lineStart_ = !scope.fragment;
    }

    const std::set<std::string>& Used() const { return used_; }

    BatchScript Run() {
        while (pos_ < text_.size() && !refused_) {
            if (lineStart_) {
                lineStart_ = false;
                StartLine();
                continue;
            }
            Step();
        }
        if (refused_) {
            return BatchScript{
                "", "line " + std::to_string(refused_->line) + ": " + Reason(*refused_), refused_};
        }
        return BatchScript{scope_.fragment ? out_ : FirstLine() + out_, "", std::nullopt};
    }

  private:
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    char Current() const { return At(pos_); }
    Frame& Top() { return frames_.back(); }

    void Copy(size_t count) {
        for (size_t i = 0; i < count && pos_ < text_.size(); ++i) out_ += text_[pos_++];
    }

    // Backslash-newlines stay in the script, so that sh's line numbers are
    // the batch file's, but the scan reads past them as sh does.
    bool JoinAt(size_t i) const { return At(i) == '\\' && At(i + 1) == '\n'; }
    size_t PastJoins(size_t i) const {
        while (JoinAt(i)) i += 2;
        return i;
    }
    void CopyJoins() {
        while (JoinAt(pos_)) Copy(2);
    }
    // The character sh reads `n` characters after the current one.
    char Ahead(size_t n) const {
        size_t i = PastJoins(pos_);
        for (; n > 0; --n) i = PastJoins(i + 1);
        return At(i);
    }
    void CopyAhead(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            CopyJoins();
            Copy(1);
        }
    }

    size_t LineNumber() const {
        return 1 + size_t(std::count(text_.begin(), text_.begin() + long(pos_), '\n'));
    }

    // `lineOffset` moves the line named from the current one (wrapping).
    void Refuse(Refusal why, const std::string& form, size_t lineOffset = 0) {
        if (refused_) return;
        refused_ = RefusedLine{why, form, LineNumber() + lineOffset};
    }

    std::optional<PercentForm> PercentFormAt(size_t i) const {
        if (At(i) != '%') return std::nullopt;
        if (IsDigit(At(i + 1)))
            return PercentForm{true, std::string(1, At(i + 1)), 2, text_.substr(i, 2)};
        if (const auto reference = ValueReferenceAt(text_, i)) {
            const bool slot = SlotReferenceAt(text_, i).has_value();
            return PercentForm{false, reference->name, reference->length,
                               slot ? "%" + reference->name : text_.substr(i, reference->length)};
        }
        return std::nullopt;
    }
    bool IsPercentForm(size_t i) const {
        return At(i) == '%' && (At(i + 1) == '%' || PercentFormAt(i));
    }

    void Push(Context context) {
        Frame frame;
        frame.context = context;
        const Frame& parent = Top();
        frame.arithmetic =
            context == Context::Arithmetic ||
            (parent.arithmetic && (context == Context::Double || context == Context::Single ||
                                   context == Context::Brace));
        frame.quoted = context == Context::Brace &&
                       (parent.context == Context::Double || parent.context == Context::Body ||
                        (parent.context == Context::Brace && parent.quoted));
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

    // A body ends at the first line of the script (as written out, which is
    // what the shell reads) that is its delimiter.
    void StartLine() {
        if (const size_t body = OpenBody(); body != 0 && bodyLineOpen_) EndBodyAtDelimiter(body);
        bodyLineOpen_ = OpenBody() != 0;
        if (bodyLineOpen_) {
            bodyLineStart_ = out_.size();
            valueInBodyLine_ = false;
        } else if (frames_.size() == 1 && !scope_.fragment) {
            StartCommandLine();
        }
    }

    static bool EndsBody(std::string_view line, const Heredoc& heredoc) {
        if (heredoc.stripTabs) {
            while (!line.empty() && line.front() == '\t') line.remove_prefix(1);
        }
        return line == heredoc.delimiter;
    }

    void EndBodyAtDelimiter(size_t body) {
        std::string_view line = std::string_view(out_).substr(bodyLineStart_);
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!EndsBody(line, frames_[body].body)) return;
        // The value, not the author, would say where the body ends.
        if (valueInBodyLine_) {
            Refuse(Refusal::EndsBody, bodyValue_, size_t(0) - 1);
            return;
        }
        frames_.resize(body);
        while (!bodies_.empty() && bodies_.back() >= body) bodies_.pop_back();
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
        const bool wordEnds =
            after == '\0' || (EndsShellWord(after) && after != '(' && after != ')');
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
        if (JoinsLines(context) && JoinAt(pos_)) {
            Copy(2);
            return;
        }
        if (context == Context::Substitution && StartsShellWordAfter(previous_) && !IsBlank(c) &&
            !EndsShellWord(c) && c != '#') {
            NoteWord(Top());
        }
        if (c == '%') {
            Percent();
        } else if (context == Context::LiteralBody || context == Context::Single) {
            if (c == '\'' && context == Context::Single) Pop();
            Copy(1);
        } else if (c == '\\') {
            Backslash();
        } else if (c == '$' && PercentFormAt(PastJoins(pos_ + 1))) {
            // `$${x}` would be the process number: the dollar is text.
            out_ += "\\$";
            ++pos_;
        } else if (c == '`') {
            Backquote();
            return;
        } else if (c == '$' && Ahead(1) == '(' && Ahead(2) == '(') {
            CopyAhead(3);
            Push(Context::Arithmetic);
            previous_ = '(';
            return;
        } else if (c == '$' && Ahead(1) == '(') {
            CopyAhead(2);
            Push(Context::Substitution);
            previous_ = '(';
            return;
        } else if (c == '$' && Ahead(1) == '{') {
            CopyAhead(2);
            Push(Context::Brace);
            return;
        } else if (context == Context::Brace) {
            BraceCharacter(c);
        } else if (context == Context::Arithmetic) {
            ArithmeticCharacter(c);
        } else if (context == Context::Double || context == Context::Body) {
            if (c == '"' && context == Context::Double) Pop();
            Copy(1);
        } else {
            CodeCharacter(c);
            return;
        }
        if (c == '\n') lineStart_ = true;
        previous_ = c;
    }

    void ArithmeticCharacter(char c) {
        Frame& frame = Top();
        if (c == '(') {
            ++frame.openParens;
        } else if (c == ')' && frame.openParens > 0) {
            --frame.openParens;
        } else if (c == ')' && Ahead(1) == ')') {
            CopyAhead(2);
            Pop();
            previous_ = 'x';  // the word goes on after the expansion
            return;
        } else if (c == ')') {
            // `$((cmd) ...)`: a subshell inside a command substitution.
            frame.context = Context::Substitution;
            frame.arithmetic = false;
        } else if (c == '"') {
            Copy(1);
            Push(Context::Double);
            return;
        } else if (c == '\'') {
            Copy(1);
            Push(Context::Single);
            return;
        }
        Copy(1);
    }

    // Inside ${...}: quotes nest (single quotes only outside "..."); no
    // comment, redirection or here-document starts here.
    void BraceCharacter(char c) {
        if (c == '}') {
            Copy(1);
            Pop();
            return;
        }
        Copy(1);
        if (c == '"') {
            Push(Context::Double);
        } else if (c == '\'' && !Top().quoted) {
            Push(Context::Single);
        }
    }

    void Backquote() {
        const bool inDouble = Top().context == Context::Double;
        const Backquoted read = ReadBackquoted(text_, pos_, inDouble);
        if (scope_.depth == kMaxBackquoteDepth) {
            Refuse(Refusal::BackquotesTooDeep, "");
            return;
        }
        Translator inner(read.content, options_, Scope{true, scope_.depth + 1});
        const BatchScript translated = inner.Run();
        if (translated.refused) {
            // Counted from the backquote's line.
            Refuse(translated.refused->why, translated.refused->form, translated.refused->line - 1);
            return;
        }
        used_.insert(inner.Used().begin(), inner.Used().end());
        out_ += '`' + EscapedForBackquote(translated.script, inDouble) + '`';
        pos_ = read.end;
        previous_ = 'x';  // the word goes on after the expansion
    }

    void CodeCharacter(char c) {
        Frame& frame = Top();
        const bool substitution = frame.context == Context::Substitution;
        switch (c) {
            case '\'':
                Push(Context::Single);
                break;
            case '"':
                Push(Context::Double);
                break;
            case ';':
                if (Ahead(1) == ';') {
                    CopyAhead(2);
                    frame.role = frame.cases > 0 ? WordRole::Pattern : WordRole::Command;
                    previous_ = ';';
                    return;
                }
                frame.role = WordRole::Command;
                break;
            case '&':
                frame.role = WordRole::Command;
                break;
            case '|':
                if (frame.role != WordRole::Pattern) frame.role = WordRole::Command;
                break;
            case '(':
                // In a pattern it only opens the pattern.
                if (substitution && frame.role != WordRole::Pattern) ++frame.openParens;
                if (frame.role != WordRole::Pattern) frame.role = WordRole::Command;
                break;
            case ')':
                if (substitution && frame.role == WordRole::Pattern) {
                    frame.role = WordRole::Command;
                    break;  // the end of a case pattern
                }
                if (substitution && frame.openParens == 0) {
                    Copy(1);
                    Pop();
                    previous_ = 'x';  // the word goes on after the expansion
                    return;
                }
                if (substitution) --frame.openParens;
                frame.role = WordRole::Command;  // `f()` takes a compound command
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
                // After a redirection no reserved word is read.
                if (frame.role == WordRole::Command) frame.role = WordRole::Argument;
                Redirection();
                return;
            case '\n':
                Copy(1);
                lineStart_ = true;
                previous_ = '\n';
                if (frame.role != WordRole::Pattern && frame.role != WordRole::CaseIn) {
                    frame.role = WordRole::Command;
                }
                if (!Top().pending.empty()) StartBody();
                return;
            default:
                break;
        }
        Copy(1);
        previous_ = c;
    }

    // The word starting here as sh reads it when it is plain (no quote,
    // escape or expansion in it) and short enough to be a reserved word.
    std::string PlainWord() const {
        std::string word;
        for (size_t n = 0; word.size() <= 5; ++n) {
            const char c = Ahead(n);
            if (c == '\0' || EndsShellWord(c)) return word;
            if (std::string_view("'\"\\$`%").find(c) != std::string_view::npos) break;
            word += c;
        }
        return "";
    }

    // Inside $(...) a case pattern ends with a `)` of its own, so the scan
    // follows `case` and `esac` where sh reads them as reserved words.
    void NoteWord(Frame& frame) const {
        const std::string word = PlainWord();
        const bool closesCase = word == "esac" && frame.cases > 0;
        switch (frame.role) {
            case WordRole::Command:
                if (word == "case") {
                    ++frame.cases;
                    frame.role = WordRole::CaseSubject;
                } else if (closesCase) {
                    --frame.cases;
                    frame.role = WordRole::Argument;
                } else if (!LeadsToCommand(word)) {
                    frame.role = WordRole::Argument;
                }
                break;
            case WordRole::CaseSubject:
                frame.role = WordRole::CaseIn;
                break;
            case WordRole::CaseIn:
                frame.role = WordRole::Pattern;
                break;
            case WordRole::Pattern:
                if (closesCase) {
                    --frame.cases;
                    frame.role = WordRole::Argument;
                }
                break;
            case WordRole::Argument:
                break;
        }
    }

    void Percent() {
        if (At(pos_ + 1) == '%') {
            out_ += '%';
            pos_ += 2;
        } else if (const std::optional<PercentForm> form = PercentFormAt(pos_)) {
            Insert(*form);
            pos_ += form->length;
        } else {
            Copy(1);
        }
        previous_ = '%';
    }

    std::string ValueOf(const PercentForm& form) const {
        const RunValues& values = options_.values;
        if (!form.parameter) {
            const auto found = values.values.find(form.name);
            return found == values.values.end() ? std::string() : found->second;
        }
        const size_t n = size_t(form.name[0] - '0');
        if (n == 0) return options_.batchName;
        return n <= values.parameters.size() ? values.parameters[n - 1] : std::string();
    }

    // Inside $((...)) the shell evaluates the text of a value: only a
    // decimal integer is safe there. A parameter also stands for the later
    // ones once `shift` ran, so those are checked too.
    bool ArithmeticSafe(const PercentForm& form) const {
        if (!form.parameter) return IsDecimalInteger(ValueOf(form));
        const size_t n = size_t(form.name[0] - '0');
        if (n == 0) return IsDecimalInteger(options_.batchName);
        for (size_t i = n; i <= options_.values.parameters.size(); ++i) {
            if (!IsDecimalInteger(options_.values.parameters[i - 1])) return false;
        }
        return true;
    }

    void Insert(const PercentForm& form) {
        const Frame& frame = Top();
        const std::string& label = form.label;
        if (frame.context == Context::LiteralBody) {
            const std::string value = ValueOf(form);
            if (value.find('\n') != std::string::npos) {
                Refuse(Refusal::LineBreakInBody, label);
                return;
            }
            out_ += value;
            valueInBodyLine_ = true;
            bodyValue_ = label;
            return;
        }
        if (frame.arithmetic && !ArithmeticSafe(form)) {
            Refuse(Refusal::NotAnInteger, label);
            return;
        }
        std::string name = form.name;
        if (!form.parameter) {
            name = kReservedVariablePrefix + form.name;
            used_.insert(form.name);
        }
        const std::string plain = "${" + name + "}";
        const bool quoted = frame.context == Context::Double || frame.context == Context::Body ||
                            frame.context == Context::Arithmetic ||
                            (frame.context == Context::Brace && frame.quoted);
        if (quoted) {
            out_ += plain;
        } else if (frame.context == Context::Single) {
            out_ += "'\"" + plain + "\"'";
        } else {
            // An absent parameter, or an empty value, gives no word.
            out_ += "${" + name + (form.parameter ? "+" : ":+") + "\"" + plain + "\"}";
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
        if (Current() == '<' && Ahead(1) == '<') {
            HeredocOperator();
            return;
        }
        const char op = Current();
        Copy(1);
        const char next = Ahead(0);
        if ((op == '>' && (next == '>' || next == '|')) || (op == '<' && next == '>')) {
            CopyAhead(1);
        }
        previous_ = '>';
        if (Ahead(0) == '&') {
            CopyAhead(1);  // a descriptor follows, not a file
            return;
        }
        CopyBlanks();
        if (Cp437UpperCase(std::string_view(text_).substr(pos_, 3)) == "NUL" &&
            (pos_ + 3 == text_.size() || EndsShellWord(At(pos_ + 3)))) {
            out_ += "/dev/null";
            pos_ += 3;
            previous_ = 'L';
        }
    }

    // Blanks, and the backslash-newlines among them.
    void CopyBlanks() {
        while (IsBlank(Ahead(0))) CopyAhead(1);
        CopyJoins();
    }

    void HeredocOperator() {
        CopyAhead(2);
        previous_ = '<';
        if (Ahead(0) == '<') {  // <<< is not a here-document
            CopyAhead(1);
            return;
        }
        Heredoc heredoc;
        if (Ahead(0) == '-') {
            heredoc.stripTabs = true;
            CopyAhead(1);
        }
        CopyBlanks();
        bool quoted = false;
        while (pos_ < text_.size() && !EndsShellWord(Current()) && !refused_) {
            const char c = Current();
            if (JoinAt(pos_)) {
                Copy(2);
                continue;
            }
            if (DelimiterPercent(heredoc.delimiter)) continue;
            Copy(1);
            if (c == '\'' || c == '"') {
                quoted = true;
                while (pos_ < text_.size() && Current() != c && !refused_) {
                    if (DelimiterPercent(heredoc.delimiter)) continue;
                    if (c == '"' && JoinAt(pos_)) {
                        Copy(2);
                        continue;
                    }
                    // Inside "...", a backslash goes only before these.
                    if (c == '"' && Current() == '\\' &&
                        std::string_view("$`\"\\").find(At(pos_ + 1)) != std::string_view::npos) {
                        Copy(1);
                    }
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
        if (refused_) return;
        if (heredoc.delimiter.empty() && !quoted) return;
        heredoc.literal = quoted;
        Top().pending.push_back(std::move(heredoc));
    }

    // `%%` in a delimiter is `%` as everywhere; a value there would say
    // where the body ends, so it is refused. True when the `%` was taken.
    bool DelimiterPercent(std::string& delimiter) {
        if (Current() != '%') return false;
        if (At(pos_ + 1) == '%') {
            out_ += '%';
            delimiter += '%';
            pos_ += 2;
            return true;
        }
        if (const std::optional<PercentForm> form = PercentFormAt(pos_)) {
            Refuse(Refusal::DelimiterValue, form->label);
            return true;
        }
        return false;
    }

    // The script's first line: the descriptor closed, the parameters and
    // the values set, then the batch's first line.
    std::string FirstLine() const;

    const std::string text_;
    const BatchScriptOptions& options_;
    const Scope scope_;
    std::string out_;
    std::optional<RefusedLine> refused_;
    std::vector<Frame> frames_;
    std::vector<size_t> bodies_;  // indices of the body frames in frames_, innermost last
    std::set<std::string> used_;  // references written as variables
    size_t pos_ = 0;
    bool lineStart_ = true;
    char previous_ = '\n';  // last character read, for the start of a comment
    // The line being written inside a here-document body.
    bool bodyLineOpen_ = false;
    size_t bodyLineStart_ = 0;
    bool valueInBodyLine_ = false;
    std::string bodyValue_;  // the form whose value went into that line
};

// printf's form of a value: octal for the quote, so that the word stays on
// one line of the script.
std::string PrintfFormat(std::string_view value) {
    std::string out = "'";
    for (const char c : value) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\'') {
            out += "\\047";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '%') {
            out += "%%";
        } else {
            out += c;
        }
    }
    return out + "X'";
}

// `variable=value; ` keeping the script's lines: a value holding a line
// break is made by printf (the X keeps its trailing line breaks).
std::string Assignment(const std::string& variable, std::string_view value) {
    if (value.find('\n') == std::string_view::npos) {
        return variable + "=" + QuoteShellWord(value) + "; ";
    }
    return variable + "=$(printf " + PrintfFormat(value) + "); " + variable + "=${" + variable +
           "%X}; ";
}

std::string Translator::FirstLine() const {
    std::string line;
    if (options_.scriptDescriptor)
        line += "exec " + std::to_string(*options_.scriptDescriptor) + "<&-; ";
    const std::vector<std::string>& parameters = options_.values.parameters;
    std::string words;
    std::string temporaries;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].find('\n') == std::string::npos) {
            words += " " + QuoteShellWord(parameters[i]);
            continue;
        }
        const std::string variable = kReservedVariablePrefix + std::to_string(i + 1);
        line += Assignment(variable, parameters[i]);
        words += " \"${" + variable + "}\"";
        temporaries += " " + variable;
    }
    if (!parameters.empty()) line += "set --" + words + "; ";
    if (!temporaries.empty()) line += "unset" + temporaries + "; ";
    for (const std::string& name : used_) {
        const auto found = options_.values.values.find(name);
        line += Assignment(kReservedVariablePrefix + name,
                           found == options_.values.values.end() ? "" : found->second);
    }
    return line;
}

}  // namespace

BatchScript TranslateBatchToShell(std::string_view batch, const BatchScriptOptions& options) {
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
