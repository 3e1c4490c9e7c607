/*
 * Checks how a command line is split into a batch file name and that file's parameters. Parse
 * supplies the predicate that tells which word names the interpreter itself; one test feeds it
 * vectors that must yield a call, the other vectors that must yield none. A refusal has to come
 * with a non-empty error text as well as an empty call.
 */
#include "exec/interpreter_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

InterpreterArgs Parse(const std::vector<std::string>& args) {
    // Exact comparison: only this word is taken for a nested interpreter, so a word such as B can
    // be the batch file.
    return ParseInterpreterArgs(args, [](std::string_view word) { return word == "/bin/INTERP"; });
}

TEST(InterpreterArgs, FindsTheBatchFileAndItsParameters) {
    struct Case {
        std::vector<std::string> args;
        std::string batch;
        std::vector<std::string> params;
    };
    const std::vector<Case> cases = {
        {{"/C", "B"}, "B", {}},
        {{"/c", "B", "x y", ""}, "B", {"x y", ""}},
        {{"/E:1024", "/C", "B", "1"}, "B", {"1"}},
        // The vector the shell builds: INTERP /C INTERP <options> /C <base> <word> ...
        {{"/C", "/bin/INTERP", "/E:1024", "/C", "/tmp/~DEMO", "A", "B"}, "/tmp/~DEMO", {"A", "B"}},
        {{"/C", "/bin/INTERP", "/C", "/bin/INTERP", "/e:1", "/C", "B"}, "B", {}},
        // Once the batch file is named, the rest are its words, options or not.
        {{"/C", "B", "/C", "/bin/INTERP", "/E:9"}, "B", {"/C", "/bin/INTERP", "/E:9"}},
        {{"/C", "B", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         "B",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Case& c : cases) {
        const InterpreterArgs parsed = Parse(c.args);
        ASSERT_TRUE(parsed.call.has_value()) << parsed.error;
        EXPECT_EQ(parsed.call->batch, c.batch);
        EXPECT_EQ(parsed.call->params, c.params);
    }
}

// A nested interpreter is not itself a batch file. In /C /bin/INTERP /E:1 /C the second /C still
// has nothing after it.
TEST(InterpreterArgs, RefusesVectorsWithoutABatchFile) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"/E:1024"},
        {"/C"},
        {"/C", "/bin/INTERP"},
        {"/C", "/bin/INTERP", "/E:1", "/C"},
        {"/K", "B"},
        {"B"},
    };
    for (const auto& args : cases) {
        const InterpreterArgs parsed = Parse(args);
        EXPECT_FALSE(parsed.call.has_value());
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
}  // namespace vx
