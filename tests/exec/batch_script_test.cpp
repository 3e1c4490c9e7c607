#include "exec/batch_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

// One row of a table. The name has no part in the translation; it is printed when the row fails.
struct Case {
    const char* name;
    std::string batch;
    std::string script;
};

// The values are picked for the rules they trigger: %1 "a b" and G1 "x;y" are no integers, %2 "12"
// and G2 "7" are, P3 holds a line break, and PASSWORD equals the delimiter EOF used in the refusal
// tests.
BatchScriptOptions Options() {
    BatchScriptOptions options;
    options.interpreterPath = "/opt/vx/velkorix-cmd";
    options.values.parameters = {"a b", "12"};
    options.values.values = {{"G1", "x;y"}, {"G2", "7"}, {"P3", "two\nlines"}, {"PASSWORD", "EOF"}};
    // Appears in a result where %0 is written out, in a here-document with a quoted delimiter;
    // elsewhere %0 becomes the shell's own ${0}.
    options.batchName = "~MENU";
    return options;
}

// The batch's own lines (the first line also sets the values it uses).
std::string Translate(const std::string& batch) {
    const BatchScript translated = TranslateBatchToShell(batch, Options());
    EXPECT_EQ(translated.error, "") << batch;
    // The parameters in Options() are fixed, so each script made with it opens with this text.
    const std::string prefix = "set -- 'a b' '12'; ";
    EXPECT_EQ(translated.script.rfind(prefix, 0), 0u) << translated.script;
    // The loop below removes one assignment at a time, each up to a semicolon followed by a blank.
    // The value 'x;y' has no blank after its semicolon, so it is not cut in half. A value with a
    // line break takes two assignments and therefore two rounds.
    std::string script = translated.script.substr(prefix.size());
    // The values the lines use, assigned before the first line.
    while (script.rfind("__velkorix_", 0) == 0) script.erase(0, script.find("; ") + 2);
    return script;
}

// Uses EXPECT, so one wrong row does not hide the ones after it.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Translate(c.batch), c.script) << c.name;
}

// A bare %1 becomes ${1+"${1}"}: one word whatever blanks the value holds, and no word at all when
// the parameter is not set. Inside double quotes ${1} is enough. Single quotes are closed, the
// value is added in double quotes, and they are opened again.
TEST(BatchScript, ParametersTakeTheFormOfTheirContext) {
    // Contexts nest: $(...) starts over as code even within double quotes, and its end returns to
    // them. In a backquote within double quotes the added quotes need a backslash, because the
    // shell removes one level there before it runs the text.
    ExpectCases({
        {"bare", "cat %1", R"~(cat ${1+"${1}"})~"},
        {"bare inside a word", "cp %1.txt x%2y", R"~(cp ${1+"${1}"}.txt x${2+"${2}"}y)~"},
        {"double quotes", R"~(echo "[%1]")~", R"~(echo "[${1}]")~"},
        {"single quotes", "echo '[%1]'", R"~(echo '['"${1}"']')~"},
        {"all three", R"~(f %1 "%2" '%3')~", R"~(f ${1+"${1}"} "${2}" ''"${3}"'')~"},
        {"the batch name", "echo %0", R"~(echo ${0+"${0}"})~"},
        {"%9", "echo %9", R"~(echo ${9+"${9}"})~"},
        {"command substitution is code", R"~(echo "$(ls %1)")~", R"~(echo "$(ls ${1+"${1}"})")~"},
        {"quotes inside a substitution", R"~(echo "$(echo '%1')")~",
         R"~(echo "$(echo ''"${1}"'')")~"},
        {"nested parentheses", R"~(echo "$( (echo x) ; echo %1)")~",
         R"~(echo "$( (echo x) ; echo ${1+"${1}"})")~"},
        {"case patterns in a substitution", R"~(echo "$(case %1 in a) echo %1;; esac)" %1)~",
         R"~(echo "$(case ${1+"${1}"} in a) echo ${1+"${1}"};; esac)" ${1+"${1}"})~"},
        {"back to double quotes after $(...)", R"~(echo "$(true) %1")~",
         R"~(echo "$(true) ${1}")~"},
        {"arithmetic closes", R"~(echo $((1+2)) "%1")~", R"~(echo $((1+2)) "${1}")~"},
        {"backquotes are code", "echo `ls %1`", R"~(echo `ls ${1+"${1}"}`)~"},
        {"backquote inside double quotes", R"~(echo "`ls %1`")~", R"~(echo "`ls ${1+\"${1}\"}`")~"},
        {"single quotes in such a backquote", R"~(echo "`echo '%1'`")~",
         R"~(echo "`echo ''\"${1}\"''`")~"},
        {"after the backquote", R"~(echo "`true` %1" %2)~", R"~(echo "`true` ${1}" ${2+"${2}"})~"},
        {"a quote spans lines", "echo 'a\n%1'", "echo 'a\n'\"${1}\"''"},
    });
}

TEST(BatchScript, PercentFormsThatAreNotParameters) {
    ExpectCases({
        {"%% is a percent", "printf '%%d\\n' 5", R"~(printf '%d\n' 5)~"},
        {"%%1 stays the text %1", "echo %%1 '%%2' \"%%3\"", R"~(echo %1 '%2' "%3")~"},
        {"%%%1", "echo %%%1", R"~(echo %${1+"${1}"})~"},
        // %NAME% is a value of the channel (none here): never the
        // interpreter's own environment.
        {"environment form", "echo %HOME% %PATH",
         R"~(echo ${__velkorix_E484F4D45:+"${__velkorix_E484F4D45}"} %PATH)~"},
        {"lone percent at the end", "echo 50%", "echo 50%"},
        {"percent before a quote", "echo %%\"%1\"", R"~(echo %"${1}")~"},
    });
}

// A backslash before a reference needs care, since the text that replaces the reference starts
// with "$" and would be escaped by it. In code the backslash is dropped; in double quotes it is
// doubled, so it prints as itself and the value still expands.
TEST(BatchScript, BackslashEscapes) {
    // The continuation row shows that the joined line is no new command: its REM is an argument
    // and stays, where a REM at the start of a command would be removed.
    ExpectCases({
        {"escaped quote opens nothing", R"~(echo \' %1)~", R"~(echo \' ${1+"${1}"})~"},
        {"escaped double quote", R"~(echo \" %1)~", R"~(echo \" ${1+"${1}"})~"},
        {"escaped quote inside double quotes", R"~(echo "a\"%1")~", R"~(echo "a\"${1}")~"},
        {"backslash is literal in single quotes", R"~(echo 'a\' %1)~",
         R"~(echo 'a\' ${1+"${1}"})~"},
        {"escaped backquote", "echo \\` %1", R"~(echo \` ${1+"${1}"})~"},
        {"escaped dollar", R"~(echo "\$(x) %1")~", R"~(echo "\$(x) ${1}")~"},
        {"line continuation", "echo a \\\nREM %1", "echo a \\\nREM ${1+\"${1}\"}"},
        {"before a parameter in code", R"~(echo a\%1)~", R"~(echo a${1+"${1}"})~"},
        {"before a parameter in quotes", R"~(echo "a\%1")~", R"~(echo "a\\${1}")~"},
        {"trailing backslash", "echo \\", "echo \\"},
    });
}

// With a plain delimiter the shell expands the body, so references become ${1} and quotes in the
// body are ordinary characters. With any part of the delimiter quoted the shell expands nothing,
// so the value itself, "a b", is written into the body.
TEST(BatchScript, HereDocuments) {
    // Finding the end of a body matters as much as its text: a delimiter missed or seen too early
    // would translate the following lines by the wrong rules. The rows therefore put a reference
    // after the body, where its form shows which rules were in force.
    ExpectCases({
        {"body is double-quoted", "cat <<EOF\n'%1' \"%2\"\nEOF\necho %3",
         "cat <<EOF\n'${1}' \"${2}\"\nEOF\necho ${3+\"${3}\"}"},
        {"substitution in a body is code", "cat <<EOF\n$(echo %1)\nEOF",
         "cat <<EOF\n$(echo ${1+\"${1}\"})\nEOF"},
        {"quoted delimiter: literal body", "cat <<'EOF'\n%1 %% $x\nEOF\necho %1",
         "cat <<'EOF'\na b % $x\nEOF\necho ${1+\"${1}\"}"},
        {"partly quoted delimiter", "cat <<E\"O\"F\n%1\nEOF", "cat <<E\"O\"F\na b\nEOF"},
        {"backslash delimiter", "cat <<\\EOF\n%1\nEOF", "cat <<\\EOF\na b\nEOF"},
        {"tabs stripped before the delimiter", "cat <<-END\n\t%1\n\tEND\nREM x",
         "cat <<-END\n\t${1}\n\tEND\n"},
        {"delimiter must be the whole line", "cat <<E\nE x\n%1\nE\n'%2'",
         "cat <<E\nE x\n${1}\nE\n''\"${2}\"''"},
        {"two bodies in turn", "cat <<A <<'B'\n%1\nA\n%1\nB\n%1",
         "cat <<A <<'B'\n${1}\nA\na b\nB\n${1+\"${1}\"}"},
        {"quotes in a body open nothing", "cat <<E\nit's %1\nE\necho %2",
         "cat <<E\nit's ${1}\nE\necho ${2+\"${2}\"}"},
        {"REM inside a body stays", "cat <<E\nREM %1\n@ECHO OFF\nE",
         "cat <<E\nREM ${1}\n@ECHO OFF\nE"},
        {"here-string is not a body", "cat <<<%1\n%2", "cat <<<${1+\"${1}\"}\n${2+\"${2}\"}"},
        {"unterminated body", "cat <<E\n%1", "cat <<E\n${1}"},
        // The shell compares the script's line, where %% is already %.
        {"delimiter with a percent", "cat <<'E%%F'\n%1\nE%%F\necho %1",
         "cat <<'E%F'\na b\nE%F\necho ${1+\"${1}\"}"},
        {"a backslash in a quoted delimiter", "cat <<\"E\\F\"\n%1\nE\\F\necho %1",
         "cat <<\"E\\F\"\na b\nE\\F\necho ${1+\"${1}\"}"},
    });
}

// A # opens a comment at the start of a word and not within one, as in `a#`. The quote in "it's"
// must not open a string, or the next line would be read as quoted text.
TEST(BatchScript, CommentsAreCopied) {
    ExpectCases({
        {"quote in a comment", "echo %1 # it's\necho '%2'",
         "echo ${1+\"${1}\"} # it's\necho ''\"${2}\"''"},
        {"hash inside a word", "echo a#'%1'", R"~(echo a#''"${1}"'')~"},
        {"comment line", "# %1\necho %1", "# %1\necho ${1+\"${1}\"}"},
    });
}

// NUL is replaced when it is the whole unquoted word after a redirection, in any letter case. As
// an argument, as part of NULL or in quotes it stays.
TEST(BatchScript, NulAsARedirectionTarget) {
    ExpectCases({
        {">NUL", "dir >NUL", "dir >/dev/null"},
        {"> nul", "dir > nul", "dir > /dev/null"},
        {"2>NUL", "dir 2>NUL", "dir 2>/dev/null"},
        {"<NUL", "x <Nul", "x </dev/null"},
        {">>NUL and >|NUL", "x >>NUL >|nul", "x >>/dev/null >|/dev/null"},
        {"NUL before more", "x >NUL;y >NUL|z", "x >/dev/null;y >/dev/null|z"},
        {"not a target", "echo NUL >NULL", "echo NUL >NULL"},
        {"a descriptor", "x 2>&1 >&2", "x 2>&1 >&2"},
        {"quoted NUL is a file", "x >'NUL'", "x >'NUL'"},
        {"NUL in double quotes", R"~(echo ">NUL")~", R"~(echo ">NUL")~"},
    });
}

// A dropped line leaves its line end behind, so later lines keep their numbers: "@ECHO OFF" and a
// REM line both become empty lines. CLS and PAUSE turn into calls of the interpreter, but only as
// the first word of a line and not where a function of that name is defined.
TEST(BatchScript, BatchLinesThatAreNotShellCommands) {
    // ECHO OFF must be the whole line, and REM a whole word, so "ECHO OFF now", "REMARK" and
    // "Rem:" stay. A carriage return goes when it stands before a line feed or at the very end;
    // the one in "a\rb" is kept.
    ExpectCases({
        {"the shell's first line", "@ECHO OFF\r\necho %1\r\n", "\necho ${1+\"${1}\"}\n"},
        {"echo off in any case", "echo off\n  @Echo   Off  \nx", "\n  \nx"},
        {"echo off with more is echo", "ECHO OFF now", "ECHO OFF now"},
        {"echo on is a shell echo", "ECHO ON", "ECHO ON"},
        {"leading @", "@ls\n  @pwd", "ls\n  pwd"},
        {"REM lines", "REM it's %1\nrem\nRem: x\nREMARK", "\n\nRem: x\nREMARK"},
        {"CLS", "CLS\ncls >NUL",
         "'/opt/vx/velkorix-cmd' --cls\n'/opt/vx/velkorix-cmd' --cls >/dev/null"},
        {"PAUSE", "@pause\nPAUSE>nul",
         "'/opt/vx/velkorix-cmd' --pause\n'/opt/vx/velkorix-cmd' --pause>/dev/null"},
        {"CLS later on a line is a command", "x; cls", "x; cls"},
        {"a function named pause", "pause() { :; }", "pause() { :; }"},
        {"CR before LF only", "a\rb\r\nc\r", "a\rb\nc"},
        {"inside a quote a line is not a verb", "echo '\nREM\n'", "echo '\nREM\n'"},
    });
}

TEST(BatchScript, InterpreterPathIsQuoted) {
    // The single quote in the path is written as '\'' within single quotes. There are no
    // parameters or values, so nothing comes before the command.
    EXPECT_EQ(TranslateBatchToShell("PAUSE", BatchScriptOptions{"/a b/it's", {}, "", {}}).script,
              R"~('/a b/it'\''s' --pause)~");
}

// A bare value uses ":+" where a parameter uses "+": an empty value therefore gives no word,
// whereas a parameter that is set but empty still gives one. References are found in either letter
// case and their variables are named in upper case.
TEST(BatchScript, ValueReferencesTakeTheFormOfTheirContext) {
    // Arithmetic takes the plain ${...} form without quotes, which works because the value has
    // been checked to be an integer. In the subshell row G2 is 7 and passes that check, and once a
    // single ")" shows that this is no arithmetic, G1 gets the form for code.
    ExpectCases({
        {"bare", "cat %G1", R"~(cat ${__velkorix_G1:+"${__velkorix_G1}"})~"},
        {"lower case", "cat %g1", R"~(cat ${__velkorix_G1:+"${__velkorix_G1}"})~"},
        {"double quotes", R"~(echo "[%P3]")~", R"~(echo "[${__velkorix_P3}]")~"},
        {"single quotes", "echo '[%PASSWORD]'", R"~(echo '['"${__velkorix_PASSWORD}"']')~"},
        {"substitution", R"~(echo "$(ls %G1)")~",
         R"~(echo "$(ls ${__velkorix_G1:+"${__velkorix_G1}"})")~"},
        {"backquote in double quotes", R"~(echo "`ls %G1`")~",
         R"~(echo "`ls ${__velkorix_G1:+\"${__velkorix_G1}\"}`")~"},
        {"here-document body", "cat <<E\n%G1\nE", "cat <<E\n${__velkorix_G1}\nE"},
        {"quoted delimiter: the value's bytes", "cat <<'E'\n[%G1] [%1] [%0]\nE",
         "cat <<'E'\n[x;y] [a b] [~MENU]\nE"},
        {"arithmetic", "echo $((%G2 + %2))", "echo $((${__velkorix_G2} + ${2}))"},
        {"arithmetic in quotes", R"~(echo "$(( (%G2) * 2 ))")~",
         R"~(echo "$(( (${__velkorix_G2}) * 2 ))")~"},
        // Read as arithmetic until it cannot be: the first value is checked.
        {"subshell in a substitution", "echo $((echo %G2); echo %G1)",
         R"~(echo $((echo ${__velkorix_G2}); echo ${__velkorix_G1:+"${__velkorix_G1}"}))~"},
        {"comment keeps the reference as text", "echo # %G1", "echo # %G1"},
        {"in ${...}", "echo ${HOME:+%G1} \"${HOME:+%G1}\"",
         R"~(echo ${HOME:+${__velkorix_G1:+"${__velkorix_G1}"}} "${HOME:+${__velkorix_G1}}")~"},
        // Inside ${...} nothing starts a comment or a here-document, and in
        // "..." quotes nest there.
        {"a brace holds no here-document", "echo ${x:-<<'E'}\n%G2",
         R"~(echo ${x:-<<'E'})~"
         "\n"
         R"~(${__velkorix_G2:+"${__velkorix_G2}"})~"},
        {"a brace holds no comment", "echo ${x:- #'}\n%G2'",
         R"~(echo ${x:- #'})~"
         "\n"
         R"~('"${__velkorix_G2}"'')~"},
        {"double quotes nest in a quoted brace", R"~(echo "${x-"<<'E'"}" %G2)~",
         R"~(echo "${x-"<<'E'"}" ${__velkorix_G2:+"${__velkorix_G2}"})~"},
        {"escaped blank before #", R"~(echo a\ #%G1)~",
         R"~(echo a\ #${__velkorix_G1:+"${__velkorix_G1}"})~"},
    });
}

// `$${x}` would be the process number, `$$(...)` worse.
TEST(BatchScript, ADollarBeforeAReferenceIsText) {
    // The backslash keeps the dollar from joining the one that starts the replacement. Inside a
    // backquote it takes two, since the shell strips one level there, and single quotes need none.
    // A dollar already escaped gets no second backslash, and `$%%G1` holds no reference at all.
    ExpectCases({
        {"bare", "echo $%G1", R"~(echo \$${__velkorix_G1:+"${__velkorix_G1}"})~"},
        {"double quotes", R"~(echo "$%G2")~", R"~(echo "\$${__velkorix_G2}")~"},
        {"parameter", R"~(echo "$%1")~", R"~(echo "\$${1}")~"},
        {"single quotes", "echo '$%G1'", R"~(echo '$'"${__velkorix_G1}"'')~"},
        {"in a backquote", "echo `echo $%G1`",
         R"~(echo `echo \\$${__velkorix_G1:+"${__velkorix_G1}"}`)~"},
        {"escaped dollar", R"~(echo \$%G1)~", R"~(echo \$${__velkorix_G1:+"${__velkorix_G1}"})~"},
        {"dollar and %%", "echo $%%G1", "echo $%G1"},
    });
}

// The shell reads a backquote up to the first unescaped backquote, quotes
// or not; the text is translated as the shell then reads it.
TEST(BatchScript, BackquotesEndWhereTheShellEndsThem) {
    // In the first row the double quote does not hide the next backquote, so the substitution ends
    // there and %1 is bare code. In the last row the shell would strip the backslash from `\$HOME`
    // itself, so the result has the dollar without it.
    ExpectCases({
        {"a quote inside", "echo `echo \"`%1", R"~(echo `echo "`${1+"${1}"})~"},
        {"escaped backquotes nest", R"~(echo `a \`b %1\``)~", R"~(echo `a \`b ${1+"${1}"}\``)~"},
        {"escaped dollar inside", R"~(echo `echo \$HOME %%`)~", R"~(echo `echo $HOME %`)~"},
    });
}

TEST(BatchScript, RefusedLines) {
    const struct {
        const char* batch;
        const char* error;
    } cases[] = {
        {"echo\necho $((%G1 + 1))", "line 2: %G1 is not a decimal integer inside $((...))"},
        {"echo $((%1))", "line 1: %1 is not a decimal integer inside $((...))"},
        {"echo $((%2 \"%G1\"))", "line 1: %G1 is not a decimal integer inside $((...))"},
        {"cat <<'E'\n%P3\nE",
         "line 2: %P3 holds a line break inside a here-document with a quoted delimiter"},
        {"cat <<'EOF'\n%PASSWORD\nEOF", "line 2: %PASSWORD would end the here-document"},
        {"cat <<-'EOF'\n\t%PASSWORD\nEOF", "line 2: %PASSWORD would end the here-document"},
        // The delimiter is read past the backslash-newline; lines count as written.
        {"cat <<\\\n'EOF'\n%PASSWORD\nEOF", "line 3: %PASSWORD would end the here-document"},
        {"cat <<%G1\nx\n", "line 1: a here-document delimiter holds %G1"},
        {"cat <<'E%1'\nx\n", "line 1: a here-document delimiter holds %1"},
        {"x\necho `echo\n$((%G1))`", "line 3: %G1 is not a decimal integer inside $((...))"},
    };
    for (const auto& c : cases) {
        const BatchScript translated = TranslateBatchToShell(c.batch, Options());
        EXPECT_EQ(translated.error, c.error) << c.batch;
        EXPECT_EQ(translated.script, "") << c.batch;
    }
}

// One first line, so that the batch's lines keep their numbers: the
// descriptor closed, the parameters, then only the values the lines use.
TEST(BatchScript, TheFirstLineSetsParametersAndUsedValues) {
    BatchScriptOptions options = Options();
    // A descriptor in the options adds "exec 7<&-; " at the very front, which closes it before any
    // command of the batch can inherit it.
    options.scriptDescriptor = 7;
    // A line break, a quote, a percent and a backslash: the characters that printf or the quoting
    // around its text would otherwise interpret.
    options.values.parameters.push_back("l1\nl2'%\\");
    const BatchScript translated =
        TranslateBatchToShell("@ECHO OFF\r\necho %P3 %G1 %G1\r\n", options);
    ASSERT_EQ(translated.error, "");
    // Text with a line break is rebuilt by printf, with \047 for the quote and %% for the percent.
    // The X at the end protects trailing line breaks, which $(...) would strip, and is then cut
    // off. G1 is used twice but set once, G2 and PASSWORD are unused and missing, and the order
    // follows the list of values, not the line.
    EXPECT_EQ(translated.script,
              "exec 7<&-; "
              "__velkorix_3=$(printf 'l1\\nl2\\047%%\\\\X'); __velkorix_3=${__velkorix_3%X}; "
              "set -- 'a b' '12' \"${__velkorix_3}\"; unset __velkorix_3; "
              "__velkorix_G1='x;y'; "
              "__velkorix_P3=$(printf 'two\\nlinesX'); __velkorix_P3=${__velkorix_P3%X}; \n"
              "echo ${__velkorix_P3:+\"${__velkorix_P3}\"} ${__velkorix_G1:+\"${__velkorix_G1}\"} "
              "${__velkorix_G1:+\"${__velkorix_G1}\"}\n");
}

}  // namespace
}  // namespace vx
