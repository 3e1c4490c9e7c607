// Generated command blocks with hostile values, run the way the shell runs
// them: each line expanded for the batch file, the values resolved into
// VELKORIX_RUN_VALUES and read back, the batch translated as velkorix-cmd
// translates it and run by the real /bin/sh, with nothing on PATH but a
// sentinel. No value may ever run (the sentinel would record a call), and
// wherever a value stands as a word the program must receive it byte for
// byte.
//
// The seed is fixed, so that a run is the same each time; VX_RANDOM_SEED=<n>
// tries another, and every failure names its seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "exec/batch_expansion.h"
#include "exec/batch_runner.h"
#include "exec/batch_script.h"
#include "harness/host_overrides.h"
#include "harness/sentinel_shell.h"
#include "platform/host_charset.h"

namespace vx {
namespace {

// Batch n seeds its generator with this plus n, so batch 3 of the default run uses 31 and comes
// back as batch 0 of VX_RANDOM_SEED=31.
constexpr unsigned kSeed = 28;
constexpr int kBatches = 25;
// A minimum for each batch, since the last statement is never cut short. 25 batches of 420 give at
// least 10500 lines, which clears the 10000 demanded at the end of the test; lowering either
// constant can break that check.
constexpr int kLinesPerBatch = 420;

// Values that look like macros, such as "%G1" or "%%", are data too: the expected text is the
// value itself, so expanding a resolved value a second time shows up as a difference. Both "" and
// "?" are here on purpose; in the stored tables they come to the same thing, while in the password
// and the batch words "?" is an ordinary character.
const std::vector<std::string> kHostile = {
    "",
    "plain",
    "two words",
    "*",
    "?",
    "[a]*",
    ";vx-sentinel RAN",
    "x; vx-sentinel RAN",
    "'",
    "\"",
    "it's",
    "$(vx-sentinel RAN)",
    "`vx-sentinel RAN`",
    "a\nb",
    "\nvx-sentinel RAN\n",
    "trailing\n\n",
    "%1",
    "%%",
    "%G1",
    "%PASSWORD",
    "%HOME%",
    "$HOME",
    "${PWD}",
    "$$",
    "\\",
    "a\\",
    "\\n",
    "EOF",
    "END",
    "-n",
    "#x",
    "'; vx-sentinel RAN; '",
    "\"; vx-sentinel RAN; \"",
    "x\"$(vx-sentinel RAN)\"y",
    "$((1+1))",
    "<<EOF",
    "&& vx-sentinel RAN",
    "| vx-sentinel RAN",
    "\t",
    " lead and trail ",
    "a\rb",
    "\x82t\x82",
    "})\"'`;",
};
// `cat`, which is not on PATH.
const std::string kCat = "while IFS= read -r l; do printf '%%s\\n' \"$l\"; done";

// Both std::stol and the shell's $((...)) read these, so each must mean the same to both. A
// leading zero would not do: "010" is 10 to stol but octal 8 to the shell.
const std::vector<std::string> kIntegers = {"0", "42", "-7", "+3", "1000"};

// A value reference of the block and the text it stands for.
struct Ref {
    std::string text;  // as written in the block: %G1, %p2, %password, %3
    std::string value;
    // Bare, an empty value gives no word; a batch parameter that is there
    // gives one all the same.
    bool wordWhenEmpty = false;
};

// A piece of a block that is complete in itself: it closes its quotes and here-documents, so any
// other statement can follow it. `output` is exactly what it prints, and the outputs joined in
// order are what the whole batch must print.
struct Statement {
    std::vector<std::string> lines;
    std::string output;
};

// Mirrors what $(...) and `...` do to their result: every line break at the end goes, those inside
// stay. "\nvx-sentinel RAN\n" keeps its first one and loses its last.
std::string StripTrailingNewlines(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Fills one set of values, then writes statements that refer to them together with the output each
// must give. The expectation is worked out here from the shell's rules, never by calling the code
// under test. All choices draw from one random stream, so adding, removing or reordering a draw
// changes everything a given seed generates afterwards.
class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {
        for (int d = 1; d <= 9; ++d) {
            globals_[d] = Pick(kHostile);
            params_[d].value = Pick(kHostile);
        }
        // Slot 9 is overwritten with an integer in both tables so that IntegerRef always has
        // something arithmetic can use.
        globals_[9] = Pick(kIntegers);
        params_[9].value = Pick(kIntegers);
        password_ = Pick(kHostile);
        // Zero to nine words, so references past the last one occur as well; AnyRef tells a
        // missing word from an empty one.
        const int count = Between(0, 9);
        for (int i = 0; i < count; ++i) words_.push_back(Pick(kHostile));
        if (count >= 9) words_[8] = Pick(kIntegers);
        // Stored values never hold "?" as text: that is "no value".
        for (int d = 1; d <= 9; ++d) {
            if (globals_[d].empty()) globals_[d] = "?";
            if (params_[d].value.empty()) params_[d].value = "?";
        }
    }

    // The result points into this generator and its password lambda captures `this`, so the
    // generator must stay alive and in place for as long as the sources are used.
    MacroSources Sources() const {
        MacroSources sources;
        sources.globals = &globals_;
        sources.params = &params_;
        sources.plainPassword = [this] { return password_; };
        // No environment name resolves to anything.
        sources.environment = [](std::string_view) { return std::optional<std::string>(); };
        return sources;
    }
    const std::vector<std::string>& Words() const { return words_; }

    // Values 13 and 14 fall to the default, so a plain printf is twice as likely as most other
    // forms. Here-documents get two cases for the same weight.
    Statement Next() {
        switch (Between(0, 14)) {
            case 0:
                // The loop in kCat drops a last line that has no line break. Nothing is lost here
                // because the output of Printf always ends in one.
                return Printf(" | " + kCat);
            case 1:
                return Prefixed("true && ");
            case 2: {
                // Joining through lines[0] works because Printf returns a single entry, even when
                // that entry contains line breaks of its own.
                Statement first = Printf("");
                const Statement second = Printf("");
                first.lines[0] += "; " + second.lines[0];
                first.output += second.output;
                return first;
            }
            case 3:
                // A comment does not go on past a backslash at its end.
                return Printf(" # it's \"" + AnyRef().text + " `x" +
                              Pick<std::string>({"", " \\", "\\"}));
            case 4:
                return Prefixed(Pick<std::string>({"@", "  ", "\t"}));
            case 5:
                return Silent();
            case 6:
            case 7:
                return HereDocument();
            case 8:
                return Arithmetic();
            case 9:
                return MultiLineQuote();
            case 10: {
                // Closing with "; fi" on the same line relies on Printf adding no comment after
                // its words, which would swallow it.
                Statement s = Printf("");
                s.lines[0] = "if true; then " + s.lines[0] + "; fi";
                return s;
            }
            case 11: {
                const Ref ref = AnyRef();
                // An assignment neither splits its value nor matches it against file names, so the
                // bare reference must arrive whole. "$v" is quoted, so an empty value still prints
                // "<>".
                return {{"v=" + ref.text + "; printf '<%%s>\\n' \"$v\""}, "<" + ref.value + ">\n"};
            }
            case 12:
                return CaseAsAWord();
            default:
                return Printf("");
        }
    }

  private:
    // Both ends are included. How the distribution maps the engine's numbers is left to the
    // standard library, so a seed replays exactly only with the same one.
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // The list must not be empty, or the range given to Between would be 0 to -1. Callers with a
    // braced list name the type, because it can't be deduced from the braces.
    template <typename T>
    T Pick(const std::vector<T>& from) {
        return from[size_t(Between(0, int(from.size()) - 1))];
    }

    // Applies to the %G and %P tables only. The password and the batch words are expected as they
    // are, even when they are "?".
    static std::string Shown(const std::string& stored) { return stored == "?" ? "" : stored; }

    // Picks a kind of reference and a digit, and pairs its spelling with the text it must become.
    // The letters vary in case because macro names are expected to match in either.
    Ref AnyRef() {
        const int kind = Between(0, 3);
        const int d = Between(1, 9);
        const std::string digit(1, char('0' + d));
        if (kind == 0) return {Pick<std::string>({"%G", "%g"}) + digit, Shown(globals_[d])};
        if (kind == 1) return {Pick<std::string>({"%P", "%p"}) + digit, Shown(params_[d].value)};
        if (kind == 2)
            return {Pick<std::string>({"%PASSWORD", "%password", "%PassWord"}), password_};
        // With four words, %7 stands for nothing and a bare %7 gives no argument. If the second
        // word is "", a bare %2 still gives one empty argument.
        if (size_t(d) > words_.size()) return {"%" + digit, ""};
        return {"%" + digit, words_[size_t(d) - 1], true};
    }
    // Draws until a value without `c` turns up. For a line break this ends, because %G9 and %P9
    // are always integers and so always qualify.
    Ref RefWithout(char c) {
        for (;;) {
            Ref ref = AnyRef();
            if (ref.value.find(c) == std::string::npos) return ref;
        }
    }
    // Slot 9 is the one place where the constructor guarantees an integer; any other reference
    // could make std::stol throw.
    Ref IntegerRef() {
        if (Between(0, 1) == 0) return {"%G9", globals_[9]};
        return {"%P9", params_[9].value};
    }

    // One argument (nullopt: the form gives no word for an empty value).
    struct Word {
        std::string text;
        std::optional<std::string> argument;
    };
    // Each form puts a reference in a different quoting context and states the argument the shell
    // must build from it. Forms with quotes or extra text give an argument even for an empty
    // value; the bare ones return `bare`, which may be none.
    Word AnyWord() {
        const Ref r = AnyRef();
        const std::string& v = r.value;
        const std::optional<std::string> bare =
            v.empty() && !r.wordWhenEmpty ? std::nullopt : std::optional<std::string>(v);
        switch (Between(0, 23)) {
            case 0:
                return {r.text, bare};
            case 1:
                return {"\"" + r.text + "\"", v};
            case 2:
                return {"'" + r.text + "'", v};
            case 3:
                return {"x\"" + r.text + "\"y", "x" + v + "y"};
            case 4:
                return {"x'" + r.text + "'y", "x" + v + "y"};
            case 5:
                // The dollar must stay a plain character and not join with what follows: "plain"
                // gives "$plain", not the content of a variable.
                return {"\"$" + r.text + "\"", "$" + v};
            case 6:
                return {"$" + r.text, "$" + v};
            case 7:
                // Outside quotes the backslash is used up and adds nothing, so this counts as a
                // bare word. Inside double quotes, in the next case, it stays in the result.
                return {"\\" + r.text, bare};
            case 8:
                return {"\"\\" + r.text + "\"", "\\" + v};
            case 9:
                return {"\"$(printf %%s " + r.text + ")\"", StripTrailingNewlines(v)};
            case 10:
                return {"\"`printf %%s '" + r.text + "'`\"", StripTrailingNewlines(v)};
            case 11:
                return {"\"$(printf %%s \"" + r.text + "\")\"", StripTrailingNewlines(v)};
            case 12:
                // The escaped space keeps the word going, so the # stands in the middle of it and
                // starts no comment.
                return {"a\\ #" + r.text, "a #" + v};
            case 13:
                // Gives the reference only because the test runs the script with HOME set and not
                // empty.
                return {"\"${HOME:+" + r.text + "}\"", v};
            case 14:
                return {"%" + r.text, r.text};  // %%G1 is the text %G1
            case 15:
                return {"${HOME:+" + r.text + "}", bare};
            case 16:
                // The ) after the pattern belongs to the case and must not be taken for the end of
                // the substitution.
                return {"\"$(case x in x) printf %%s \"" + r.text + "\";; esac)\"",
                        StripTrailingNewlines(v)};
            case 17:
                // Here `case` is an argument, so no esac follows. printf repeats %s for each
                // argument and puts nothing between them, hence "uppercase" in one piece.
                return {"\"$(printf %%s upper case \"" + r.text + "\")\"",
                        "uppercase" + StripTrailingNewlines(v)};
            case 18:
                return {"\"$(case case in case) printf %%s \"" + r.text + "\";; esac)\"",
                        StripTrailingNewlines(v)};
            case 19:
                return {
                    "\"$(if true; then case x in x) printf %%s \"" + r.text + "\";; esac; fi)\"",
                    StripTrailingNewlines(v)};
            case 20:
                // Outside quotes, a backslash and line break vanish, so x and the quoted value are
                // one word.
                return {"x\\\n\"" + r.text + "\"", "x" + v};
            case 21:
                return {"\"$\\\n(printf %%s \"" + r.text + "\")\"", StripTrailingNewlines(v)};
            case 22:
                // Inside '...' nothing is joined: the backslash and the line break both reach the
                // argument.
                return {"'a\\\n" + r.text + "'", "a\\\n" + v};
            default:
                // The quoted parts make this a word even when the value is empty, so the argument
                // is never missing.
                return {"\"" + r.text + "\"'" + r.text + "'" + r.text, v + v + v};
        }
    }

    // A line break in a statement's line is one in the batch file too.
    Statement Printf(const std::string& after) {
        // %% is one percent in a batch file, so the shell sees <%s>. printf repeats its format for
        // each argument, which puts every word on its own <...> and shows any splitting or
        // joining.
        std::string line = "printf '<%%s>\\n'";
        std::string output;
        const int count = Between(1, 3);
        for (int i = 0; i < count; ++i) {
            const Word word = AnyWord();
            // In the last two choices a continuation stands beside the blank; the words must still
            // be separate.
            line += Pick<std::string>({" ", " ", " ", " \\\n", "\\\n "}) + word.text;
            if (word.argument) output += "<" + *word.argument + ">\n";
        }
        // With no arguments at all, printf still runs its format once and fills %s with nothing.
        // Two bare references to missing words therefore print "<>", not an empty output.
        if (output.empty()) output = "<>\n";
        return {{line + after}, output};
    }

    Statement Prefixed(const std::string& prefix) {
        Statement s = Printf("");
        s.lines[0] = prefix + s.lines[0];
        return s;
    }

    // Lines that must print nothing and leave no trace on the next one. An open quote or a final
    // backslash after REM must not swallow the following line, which would then be missing from
    // the output. The sentinel after `true ||` is named but not reached.
    Statement Silent() {
        const std::string r = AnyRef().text;
        const std::vector<std::string> lines = {
            "REM l'enquete \"" + r,
            "@REM it's " + r,
            "  rem l'x " + r,
            "ECHO OFF",
            "@echo off",
            ": '" + r + "'",
            "# comment 'it's " + r,
            "x=" + r,
            "REM \"x",
            "REM l'x \\",
            "Rem ' %%G1",
            "true || vx-sentinel RAN",
        };
        return {{Pick(lines)}, ""};
    }

    Statement HereDocument() {
        // As written in the block: %% is a percent there too.
        const std::string delimiter = Pick<std::string>({"EOF", "END", "X_Y", "E%%F"});
        // The delimiter as the shell sees it: E%%F in the block is E%F in the script, and it
        // matters where the delimiter's text becomes part of the output.
        std::string shDelimiter = delimiter;
        if (const size_t percents = shDelimiter.find("%%"); percents != std::string::npos) {
            shDelimiter.erase(percents, 1);
        }
        // Quoting any part of the delimiter makes the whole body plain text to the shell; without
        // quotes, $, backquotes and backslashes act in it.
        const bool literal = Between(0, 1) == 0;
        // With <<- the shell strips leading tabs from the body lines and the delimiter. The tabs
        // added as `indent` are therefore absent from the expected output, while a tab that comes
        // from a value must remain.
        const bool tabs = Between(0, 2) == 0;
        // Quoting that a scanner could misread just before the operator.
        std::string op = Pick<std::string>({"", ": \"${HOME:+\"a\"}\"; ", ": ${HOME:- #}; ",
                                            ": \"`echo \"'\"`\"; ", ": $((1<<2)); "}) +
                         kCat + " <<" + (tabs ? Pick<std::string>({"-", "\\\n-"}) : "");
        // sh joins a line ending in a backslash to the next before it reads
        // the delimiter, but not inside '...'.
        const std::string split = delimiter.substr(0, 1) + "\\\n" + delimiter.substr(1);
        if (literal) {
            op += Pick<std::string>({"'" + delimiter + "'", "\"" + delimiter + "\"",
                                     "\\" + delimiter, "\"" + split + "\"", "\\\n\\" + delimiter,
                                     "\\\n'" + delimiter + "'"});
        } else {
            op += Pick<std::string>({delimiter, " " + delimiter, "\\\n" + delimiter, split});
        }
        // The body may also stand inside a command substitution.
        const bool substituted = Between(0, 3) == 0;
        // Opens a quoted substitution that is closed by the `)"` line added after the delimiter.
        if (substituted) op = "printf '<%%s>\\n' \"$(" + op;
        // Whatever follows the operator on its line runs as usual; the body starts only on the
        // next line.
        Statement s{{op + Pick<std::string>({"", " | " + kCat, "; true"})}, ""};
        const std::string indent = tabs ? "\t" : "";
        const int count = Between(1, 4);
        for (int i = 0; i < count; ++i) {
            if (literal) {
                // A backslash at the end is text there: the next line may end the body.
                const Ref r = RefWithout('\n');
                const std::string end = Pick<std::string>({"", " \\"});
                // All of this is literal except the references, which must be replaced even in a
                // body the shell does not expand.
                s.lines.push_back(indent + "[" + r.text + "] $x `y` \\ '" + r.text + "'" + end);
                s.output += "[" + r.value + "] $x `y` \\ '" + r.value + "'" + end + "\n";
            } else if (!tabs && Between(0, 3) == 0) {
                // The line a backslash continues is not the delimiter.
                const Ref r = AnyRef();
                // The shell joins the two lines before looking for the delimiter, so a value "x"
                // with EOF gives the body line "[xEOF" and the document goes on.
                s.lines.push_back("[" + r.text + "\\\n" + delimiter);
                s.output += "[" + r.value + shDelimiter + "\n";
            } else if (Between(0, 2) == 0) {
                const Ref r = AnyRef();  // a value equal to the delimiter included
                // The reference is alone on its line. If its value is "EOF", that must come out as
                // text and not end the document early; an empty value gives an empty line.
                s.lines.push_back(indent + r.text);
                s.output += r.value + "\n";
            } else {
                const Ref r = AnyRef();
                // Quotes are ordinary characters in a here-document body, so they appear in the
                // output, while \$ loses its backslash.
                s.lines.push_back(indent + "[" + r.text + "] '" + r.text + "' \"" + r.text +
                                  "\" \\$x");
                s.output += "[" + r.value + "] '" + r.value + "' \"" + r.value + "\" $x\n";
            }
        }
        s.lines.push_back(indent + delimiter);
        if (substituted) {
            s.lines.push_back(")\"");
            // The substitution drops the line breaks at the end of the body, and the outer printf
            // adds the brackets and one line break.
            s.output = "<" + StripTrailingNewlines(s.output) + ">\n";
        }
        return s;
    }

    // `case` that sh reads as a word, not as the start of a case, inside a
    // substitution; then more words on the same line.
    Statement CaseAsAWord() {
        const std::vector<std::pair<std::string, std::string>> firsts = {
            {"c=\"$(printf %%s upper case letters)\"", "uppercaseletters"},
            {"c=\"$(case x in x) printf %%s esac;; esac)\"", "esac"},
            {"c=\"$(case case in case) printf %%s in;; esac)\"", "in"},
            {"c=$(printf %%s case)", "case"},
        };
        // Pick returns a copy; binding it to a const reference keeps that copy alive to the end of
        // the function.
        const auto& [first, value] = Pick(firsts);
        const Word word = AnyWord();
        // "$c" always gives the first argument, so a word that yields none simply adds no second
        // line.
        Statement s{{first, "printf '<%%s>\\n' \"$c\" " + word.text}, "<" + value + ">\n"};
        if (word.argument) s.output += "<" + *word.argument + ">\n";
        return s;
    }

    // The references become operands, so their digits must take part in the sum. With -7 and +3
    // the lines are <-6> and <6>.
    Statement Arithmetic() {
        const Ref a = IntegerRef();
        const Ref b = IntegerRef();
        const long x = std::stol(a.value);
        const long y = std::stol(b.value);
        return {{"printf '<%%s>\\n' $((" + a.text + " + 1)) \"$(( (" + b.text + ") * 2 ))\""},
                "<" + std::to_string(x + 1) + ">\n<" + std::to_string(y * 2) + ">\n"};
    }

    // A quote opened on one line and closed on the next, with the reference on the second. Each of
    // the three forms has a chance of one in three.
    Statement MultiLineQuote() {
        const Ref r = AnyRef();
        if (Between(0, 2) == 0) {  // joined inside "..."
            // Inside double quotes a backslash at the end of the line removes itself and the line
            // break, so "a" and the value touch.
            return {{"printf '<%%s>\\n' \"a\\", r.text + " b\""}, "<a" + r.value + " b>\n"};
        }
        if (Between(0, 1) == 0) {
            return {{"printf '<%%s>\\n' \"a", r.text + " b\""}, "<a\n" + r.value + " b>\n"};
        }
        return {{"printf '<%%s>\\n' 'a", r.text + " b'"}, "<a\n" + r.value + " b>\n"};
    }

    std::mt19937 random_;
    // Slots 1 to 9 are filled, and "?" stands for no value in both tables.
    GlobalStringTable globals_;
    ParamTable params_;
    std::string password_;
    std::vector<std::string> words_;
};

// An empty or non-numeric VX_RANDOM_SEED makes std::stoul throw instead of falling back to the
// default.
unsigned Seed() {
    if (const char* chosen = std::getenv("VX_RANDOM_SEED")) return unsigned(std::stoul(chosen));
    return kSeed;
}

// A text with n line breaks gives n + 1 pieces, empty ones included: "a\nb" gives "a" and "b", and
// "" gives one empty line. This is needed because a statement's entry may contain breaks, while
// expansion takes one batch line at a time.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST(BatchValuesRandom, NoValueRunsAndEveryWordArrivesWhole) {
    const testing::ScopedHostCharset bytes(HostCharset::Bytes);
    const unsigned seed = Seed();
    testing::SentinelShell shell;
    ASSERT_TRUE(shell.ok());
    // Names that a value read as a pattern would match.
    shell.ResetWork({"a-glob", "g"});
    int lines = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        // A new generator for each batch, because the values are fixed in its constructor.
        Generator generator(seed + unsigned(batch));
        const MacroSources sources = generator.Sources();
        std::vector<std::string> batchLines;
        std::map<std::string, std::string> references;
        std::string expected;
        // The limit is checked between statements, so no quote or here-document is left open at
        // the end of the batch.
        while (int(batchLines.size()) < kLinesPerBatch) {
            const Statement statement = generator.Next();
            for (const std::string& text : statement.lines) {
                for (const std::string& line : SplitLines(text)) {
                    BatchLine expanded = ExpandBatchLine(line);
                    batchLines.push_back(expanded.text);
                    // The references of all lines share one map. merge keeps the entry already
                    // there, so a key that comes up again must stand for the same reference.
                    references.merge(expanded.references);
                }
            }
            // The expected text holds the values' bytes unconverted; a byte such as 0x82 must come
            // back from the shell as it went in.
            expected += statement.output;
        }
        lines += int(batchLines.size());
        const std::string where = "seed " + std::to_string(seed) +
                                  " (VX_RANDOM_SEED=" + std::to_string(seed) +
                                  " replays it), batch " + std::to_string(batch);
        std::vector<std::string> hostWords;
        for (const std::string& word : generator.Words()) hostWords.push_back(Cp437ToHost(word));
        // Through the channel and back, as velkorix-cmd receives them.
        const RunValues values = ResolveRunValues(references, hostWords, sources);
        const DecodedRunValues received = DecodeRunValues(EncodeRunValues(values));
        ASSERT_TRUE(received.values) << where << ": " << received.error;
        BatchScriptOptions options;
        options.interpreterPath = "/nonexistent/velkorix-cmd";
        options.values = *received.values;
        options.batchName = "~RND";
        const std::string batchText = BatchFileText(batchLines);
        const BatchScript script = TranslateBatchToShell(Cp437ToHost(batchText), options);
        ASSERT_EQ(script.error, "") << where;
        // HOME is set here for the ${HOME:+...} forms. It also exposes a value "$HOME" that gets
        // expanded, as /home/vx would appear in the output.
        const testing::SentinelResult result =
            shell.RunScript(script.script, "~RND", {{"HOME", "/home/vx"}});
        // VX_RANDOM_KEEP=<directory> keeps the last batch run and both outputs.
        if (const char* keep = std::getenv("VX_RANDOM_KEEP")) {
            // Written before the checks, so a failing batch is the one that remains, since a
            // failed ASSERT ends the test. If the directory does not exist, nothing is written and
            // no error is given.
            std::ofstream(std::string(keep) + "/expected", std::ios::binary) << expected;
            std::ofstream(std::string(keep) + "/got", std::ios::binary) << result.out;
            std::ofstream(std::string(keep) + "/batch.bat", std::ios::binary) << batchText;
            std::ofstream(std::string(keep) + "/script.sh", std::ios::binary) << script.script;
        }
        // Checked first, so that a value that ran is reported as a recorded call and not as a
        // difference in the output.
        ASSERT_EQ(result.calls, "") << where;
        ASSERT_EQ(result.err, "") << where;
        ASSERT_EQ(result.status, 0) << where;
        if (result.out != expected) {
            // Finds the first byte that differs; if one text is the start of the other, that is
            // the length of the shorter. The excerpt begins up to 80 bytes earlier, so `from`
            // never lies past the end of either text and substr cannot throw.
            std::size_t at = 0;
            while (at < expected.size() && at < result.out.size() && expected[at] == result.out[at])
                ++at;
            const std::size_t from = at < 80 ? 0 : at - 80;
            FAIL() << where << ": output differs at byte " << at
                   << "\nexpected: " << expected.substr(from, 200)
                   << "\n     got: " << result.out.substr(from, 200) << "\nbatch:\n"
                   << batchText;
        }
    }
    // Guards against the test shrinking unnoticed when the constants or the loop change.
    EXPECT_GE(lines, 10000);
}

}  // namespace
}  // namespace vx
