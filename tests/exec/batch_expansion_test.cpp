#include "exec/batch_expansion.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

class BatchExpansionTest : public ::testing::Test {
  protected:
    BatchExpansionTest() {
        sources.globals = &globals;
        sources.params = &params;
        sources.plainPassword = [] { return std::string("PW'1"); };
        sources.environment = [](std::string_view name) -> std::optional<std::string> {
            if (name == "HOME") return std::string("/home/u");
            return std::nullopt;
        };
    }
    std::string Line(std::string_view line) { return ExpandBatchLine(line, context, sources); }

    GlobalStringTable globals;
    ParamTable params;
    MacroSources sources;
    ShellQuoteContext context;
};

TEST_F(BatchExpansionTest, ValuesBecomeOneLiteralWordByContext) {
    globals[1] = "a;touch pwned";
    globals[2] = "it's $(x) `y` \"q\" 50%";
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"echo %G1", "echo 'a;touch pwned'"},
        {"echo \"[%G1]\"", "echo \"[a;touch pwned]\""},
        {"echo '[%G1]'", "echo '[a;touch pwned]'"},
        {"echo %G2", "echo 'it'\\''s $(x) `y` \"q\" 50%%'"},
        {"echo \"%G2\"", "echo \"it's \\$(x) \\`y\\` \\\"q\\\" 50%%\""},
        {"echo '%G2'", "echo 'it'\\''s $(x) `y` \"q\" 50%%'"},
        {"x=$(echo %G1)", "x=$(echo 'a;touch pwned')"},
        {"echo \"$(echo %G1)\"", "echo \"$(echo 'a;touch pwned')\""},
        {"echo `echo %G1`", "echo `echo 'a;touch pwned'`"},
        {"echo %G3|", "echo |"},
        {"echo %PASSWORD", "echo 'PW'\\''1'"},
        {"echo %HOME% %1 %%", "echo /home/u %1 %%"},
        {"echo # %G1", "echo # a;touch pwned"},
    };
    for (const auto& c : cases) EXPECT_EQ(Line(c.in), c.out) << c.in;
}

TEST_F(BatchExpansionTest, QuotesAndHereDocumentsCarryOverLines) {
    globals[1] = "$v 'q'";
    std::vector<std::string> out;
    for (const char* line : {"echo 'open", "%G1'", "cat <<EOF", "body %G1", "EOF", "echo %G1",
                             "cat <<'END'", "%G1", "END"}) {
        out.push_back(Line(line));
    }
    EXPECT_EQ(out[1], "$v '\\''q'\\'''");
    EXPECT_EQ(out[3], "body \\$v 'q'");
    EXPECT_EQ(out[5], "echo '$v '\\''q'\\'''");
    EXPECT_EQ(out[7], "$v 'q'");
}

// A value equal to the delimiter would end the body early and let the next
// body lines run as commands (where a second value would not be quoted as
// code): the line keeps a leading blank and stays in the body.
TEST_F(BatchExpansionTest, AValueNeverEndsAHereDocument) {
    globals[1] = "EOF";
    globals[2] = "$(touch pwned)";
    std::vector<std::string> out;
    for (const char* line : {"cat <<EOF", "%G1", "%G2", "EOF"}) out.push_back(Line(line));
    EXPECT_EQ(out[1], " EOF");
    EXPECT_EQ(out[2], "\\$(touch pwned)");
    EXPECT_EQ(out[3], "EOF");
    EXPECT_EQ(Line("echo %G2"), "echo '$(touch pwned)'");  // the body did end at EOF

    globals[1] = "END";
    EXPECT_EQ(Line("cat <<-'END'"), "cat <<-'END'");
    EXPECT_EQ(Line("\t%G1"), " \tEND");  // leading tabs are stripped before the test
    EXPECT_EQ(Line("END"), "END");
}

TEST_F(BatchExpansionTest, BackslashBeforeAValueBelongsToTheBatchLayer) {
    globals[1] = "v";
    EXPECT_EQ(Line("echo \\%G1"), "echo 'v'");
    EXPECT_EQ(Line("echo \"\\%G1\""), "echo \"\\\\v\"");
}

TEST_F(BatchExpansionTest, ValuesStayOnOneLineAndAreNotExpandedAgain) {
    globals[1] = "a\r\nb %HOME% %G2";
    globals[2] = "two";
    EXPECT_EQ(Line("echo %G1"), "echo 'a  b %%HOME%% %%G2'");
}

}  // namespace
}  // namespace vx
