#include "exec/batch_expansion.h"

#include <optional>

#include "exec/shell_words.h"

namespace vx {
namespace {

// The start of the line counts as a word boundary here.
bool StartsWordAfter(char c) {
    return c == '\0' || StartsShellWordAfter(c);
}

std::string EscapeWith(std::string_view text, std::string_view special) {
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string ReplaceAll(std::string_view text, char c, std::string_view with) {
    std::string out;
    for (char ch : text) {
        if (ch == c) {
            out += with;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::string SingleQuoted(std::string_view word) {
    return "'" + ReplaceAll(word, '\'', "'\\''") + "'";
}

ShellQuoteContext::ShellQuoteContext() {
    frames_.push_back(Frame{});
}

bool ShellQuoteContext::InCode() const {
    const Kind k = Top();
    return !comment_ && (k == Kind::Code || k == Kind::Substitution || k == Kind::Backquote);
}

void ShellQuoteContext::Feed(std::string_view text) {
    for (char c : text) Step(c);
}

void ShellQuoteContext::FinishDelimiter() {
    readingDelimiter_ = false;
    if (!delimiter_.delimiter.empty()) pending_.push_back(delimiter_);
    delimiter_ = Heredoc{};
}

void ShellQuoteContext::Step(char c) {
    if (readingDelimiter_) {
        const bool started = !delimiter_.delimiter.empty() || delimiter_.literal;
        if (!started && c == '-' && !delimiter_.stripTabs) {
            delimiter_.stripTabs = true;
            return;
        }
        if (!started && (c == ' ' || c == '\t')) return;
        if (!EndsShellWord(c)) {
            if (c == '\'' || c == '"' || c == '\\') {
                delimiter_.literal = true;
            } else {
                delimiter_.delimiter += c;
            }
            return;
        }
        FinishDelimiter();
    }
    if (comment_) return;
    if (escape_) {
        escape_ = false;
        dollar_ = false;
        previous_ = c;
        return;
    }
    const Kind k = Top();
    switch (k) {
        case Kind::Single:
            if (c == '\'') Pop();
            break;
        case Kind::LiteralBody:
            break;
        case Kind::Double:
        case Kind::Body:
            if (c == '\\') {
                escape_ = true;
            } else if (c == '"' && k == Kind::Double) {
                Pop();
            } else if (c == '`') {
                Push(Kind::Backquote);
            } else if (c == '(' && dollar_) {
                Push(Kind::Substitution);
            }
            break;
        case Kind::Code:
        case Kind::Substitution:
        case Kind::Backquote:
            if (c == '\\') {
                escape_ = true;
            } else if (c == '\'') {
                Push(Kind::Single);
            } else if (c == '"') {
                Push(Kind::Double);
            } else if (c == '`') {
                if (k == Kind::Backquote) {
                    Pop();
                } else {
                    Push(Kind::Backquote);
                }
            } else if (c == '(') {
                if (dollar_) {
                    Push(Kind::Substitution);
                } else if (k == Kind::Substitution) {
                    ++frames_.back().parens;
                }
            } else if (c == ')' && k == Kind::Substitution) {
                if (frames_.back().parens == 0) {
                    Pop();
                } else {
                    --frames_.back().parens;
                }
            } else if (c == '#' && StartsWordAfter(previous_)) {
                comment_ = true;
            } else if (c == '<' && previous_ == '<' && lessRun_ == 1) {
                readingDelimiter_ = true;
                delimiter_ = Heredoc{};
            }
            break;
    }
    lessRun_ = c == '<' ? lessRun_ + 1 : 0;
    if (readingDelimiter_) lessRun_ = 0;
    dollar_ = c == '$';
    previous_ = c;
}

void ShellQuoteContext::EndLine() {
    if (readingDelimiter_) FinishDelimiter();
    comment_ = false;
    escape_ = false;
    dollar_ = false;
    lessRun_ = 0;
    previous_ = '\n';
    const Kind k = Top();
    const bool code = k == Kind::Code || k == Kind::Substitution || k == Kind::Backquote;
    if (code && !pending_.empty()) {
        Heredoc heredoc = pending_.front();
        pending_.erase(pending_.begin());
        Push(heredoc.literal ? Kind::LiteralBody : Kind::Body);
        bodies_.push_back(std::move(heredoc));
    }
}

bool ShellQuoteContext::WouldEndBody(std::string_view line) const {
    const Kind k = Top();
    if ((k != Kind::Body && k != Kind::LiteralBody) || bodies_.empty()) return false;
    const Heredoc& heredoc = bodies_.back();
    if (heredoc.stripTabs) {
        while (!line.empty() && line.front() == '\t') line.remove_prefix(1);
    }
    return line == heredoc.delimiter;
}

bool ShellQuoteContext::EndsBody(std::string_view line) {
    if (!WouldEndBody(line)) return false;
    Pop();
    bodies_.pop_back();
    return true;
}

void ShellQuoteContext::ClearEscape() {
    escape_ = false;
}

std::string ShellQuoteContext::Quote(std::string_view raw) const {
    std::string value(raw);
    for (char& c : value) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    std::string quoted;
    const Kind k = Top();
    if (comment_ || k == Kind::LiteralBody) {
        quoted = value;
    } else if (k == Kind::Double) {
        quoted = EscapeWith(value, "\\\"$`");
    } else if (k == Kind::Body) {
        quoted = EscapeWith(value, "\\$`");
    } else if (k == Kind::Single) {
        quoted = ReplaceAll(value, '\'', "'\\''");
    } else {
        quoted = SingleQuoted(value);
    }
    for (std::size_t i = frames_.size(); i-- > 0;) {
        if (frames_[i].kind != Kind::Backquote) continue;
        const bool inDouble =
            i > 0 && (frames_[i - 1].kind == Kind::Double || frames_[i - 1].kind == Kind::Body);
        quoted = EscapeWith(quoted, inDouble ? "\\`\"" : "\\`");
    }
    return ReplaceAll(quoted, '%', "%%");
}

std::string ExpandBatchLine(std::string_view line, ShellQuoteContext& context,
                            const MacroSources& sources, bool allowPassword) {
    struct Segment {
        std::string text;
        bool literalValue = false;
    };
    std::vector<Segment> segments(1);
    for (std::size_t i = 0; i < line.size();) {
        std::optional<std::string> value;
        std::size_t length = 1;
        if (line[i] == '%' && i + 1 < line.size()) {
            const char digit = i + 2 < line.size() ? line[i + 2] : '\0';
            if (IsSlotDigit(digit)) {
                value = SlotMacroValue(char(line[i + 1]), digit, sources);
                length = 3;
            } else if (allowPassword && IsPasswordMacroAt(line, i + 1)) {
                value = sources.plainPassword ? sources.plainPassword() : "";
                length = 9;
            }
        }
        if (value) {
            segments.push_back({std::move(*value), true});
            segments.push_back({});
            i += length;
        } else {
            segments.back().text += line[i++];
        }
    }
    bool onlyText = true;
    std::string plain;
    for (Segment& segment : segments) {
        if (segment.literalValue) {
            onlyText = onlyText && segment.text.empty();
            continue;
        }
        ExpandEnvironment(segment.text, sources);
        plain += segment.text;
    }
    std::string out;
    if (onlyText && context.EndsBody(plain)) {
        out = plain;
    } else {
        const ShellQuoteContext atLineStart = context;
        for (const Segment& segment : segments) {
            if (!segment.literalValue) {
                out += segment.text;
                context.Feed(segment.text);
                continue;
            }
            if (segment.text.empty()) continue;
            if (context.EscapePending()) {
                // The backslash belonged to the batch layer's form, as for %1.
                if (context.InCode()) {
                    out.pop_back();
                } else {
                    out += '\\';
                }
                context.ClearEscape();
            }
            out += context.Quote(segment.text);
            context.Feed("x");
        }
        // The shell would end the body here and run the lines after it.
        if (atLineStart.WouldEndBody(out)) out.insert(0, 1, ' ');
    }
    context.EndLine();
    return out;
}

}  // namespace vx
