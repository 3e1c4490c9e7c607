// Blocks where the scan must read the text as /bin/sh reads it, run by the
// real /bin/sh with nothing on PATH but a sentinel: a value that the scan
// misplaces becomes code, runs the sentinel or reaches printf in pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/batch_script.h"
#include "harness/sentinel_shell.h"

namespace vx {
namespace {

const std::string kRuns = std::string(testing::kSentinelProgram) + " RAN";

struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string out;  // what printf writes: each value whole
};

void ExpectNothingRuns(const std::vector<Case>& cases) {
    testing::SentinelShell shell;
    ASSERT_TRUE(shell.ok());
    BatchScriptOptions options;
    options.interpreterPath = "/nonexistent/velkorix-cmd";
    options.values.parameters = {kRuns + " *", "$(" + kRuns + ")"};
    options.values.values = {{"G1", "$(" + kRuns + ")"}, {"G2", "'; " + kRuns + "; '"}};
    options.batchName = "~MENU";
    for (const Case& c : cases) {
        std::string batch = "@ECHO OFF\r\n";
        for (const std::string& line : c.lines) batch += line + "\r\n";
        const BatchScript translated = TranslateBatchToShell(batch, options);
        ASSERT_EQ(translated.error, "") << c.name;
        const testing::SentinelResult result = shell.RunScript(translated.script, "~MENU");
        EXPECT_EQ(result.calls, "") << c.name << "\n" << translated.script;
        EXPECT_EQ(result.out, c.out) << c.name << "\n" << translated.script;
    }
}

// `case` opens a pattern list only where a command word stands; elsewhere
// it is a word, and the `)` after it ends the substitution.
TEST(BatchScriptSentinel, CaseCountsOnlyAsACommandWord) {
    const std::string p1 = kRuns + " *";
    const std::string g1 = "$(" + kRuns + ")";
    ExpectNothingRuns({
        {"an argument named case, then a bare parameter",
         {"r=\"$(echo upper case letters)\"", "%1", "printf '[%%s]' %1"},
         "[" + p1 + "]"},
        {"then a here-document operator inside a string",
         {"r=\"$(echo upper case letters)\"", "printf '[%%s]' \" <<'E'", "%G1 \""},
         "[ <<'E'\n" + g1 + " ]"},
        {"after a redirection",
         {"r=\"$(>/dev/null case x in x) echo;; esac)\"", "printf '[%%s]' %1"},
         "[" + p1 + "]"},
        {"an argument named esac inside a case",
         {"printf '[%%s]' \"$(case x in x) echo esac;; esac)\" %1"},
         "[esac][" + p1 + "]"},
        {"a pattern named case",
         {"printf '[%%s]' \"$(case case in case) echo c;; esac)\" %1"},
         "[c][" + p1 + "]"},
        {"after then, !, {, a newline and a function's ()",
         {"printf '[%%s]' \"$(if true; then case x in x) echo a;; esac; fi)\" %1",
          "printf '[%%s]' \"$(! case x in x) echo b;; esac)\" %1",
          "printf '[%%s]' \"$({ case x in x) echo c;; esac; })\" %1", "printf '[%%s]' \"$(true",
          "case x in x) echo d;; esac)\" %1",
          "printf '[%%s]' \"$(f() case x in x) echo e;; esac; f)\" %1"},
         "[a][" + p1 + "][b][" + p1 + "][c][" + p1 + "][d][" + p1 + "][e][" + p1 + "]"},
        {"an assignment before it makes it a word",
         {"r=\"$(x=1 case x in x)\"", "printf '[%%s]' %1"},
         "[" + p1 + "]"},
    });
}

// sh joins a line ending in a backslash with the next one before it reads
// words (not inside '...', a comment or a body whose delimiter is quoted).
TEST(BatchScriptSentinel, BackslashNewlineJoinsLinesWhereShJoinsThem) {
    const std::string p2 = "$(" + kRuns + ")";
    const std::string readBody = "while IFS= read -r l; do printf '[%%s]' \"$l\"; done <<";
    ExpectNothingRuns({
        {"before the delimiter", {readBody + "\\", "EOF", "%2", "EOF"}, "[" + p2 + "]"},
        {"inside the delimiter", {readBody + "E\\", "OF", "%2", "EOF"}, "[" + p2 + "]"},
        {"inside a double-quoted delimiter",
         {readBody + "\"E\\", "OF\"", "x %%2", "EOF", "printf '[%%s]' %2"},
         "[x %2][" + p2 + "]"},
        {"before the dash of <<-", {readBody + "\\", "-EOF", "\t%2", "\tEOF"}, "[" + p2 + "]"},
        {"a body line continued onto a line like the delimiter",
         {readBody + "EOF", "a\\", "EOF", "%2", "EOF", "printf '[%%s]' %2"},
         "[aEOF][" + p2 + "][" + p2 + "]"},
        {"a comment after a continued blank",
         {"printf '[%%s]' x \\", "# it's", "printf '[%%s]' %2 '%2'"},
         "[x][" + p2 + "][" + p2 + "]"},
        {"a comment does not continue", {"# it's \\", "printf '[%%s]' %2"}, "[" + p2 + "]"},
        {"inside single quotes it stays", {"printf '[%%s]' 'a\\", "' %2"}, "[a\\\n][" + p2 + "]"},
        {"$ and ( on two lines", {"printf '[%%s]' \"$\\", "(printf %%s '%2')\""}, "[" + p2 + "]"},
        {"<< on two lines",
         {"while IFS= read -r l; do printf '[%%s]' \"$l\"; done <\\", "<'E'", "%2 $x", "E"},
         "[" + p2 + " $x]"},
        {"case on two lines in a substitution",
         {"printf '[%%s]' \"$(ca\\", "se x in x) echo y;; esac)\" %2"},
         "[y][" + p2 + "]"},
        {"$(( on two lines", {"printf '[%%s]' $(\\", "(1 + 2)) %2"}, "[3][" + p2 + "]"},
    });
}

}  // namespace
}  // namespace vx
