/*
 * Checks the two steps that take a batch line to its run. ExpandBatchLine puts environment values
 * into the line but leaves slots and the password as references, which it also lists;
 * ResolveRunValues then looks up the values for such a list.
 */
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
            // A value that itself looks like a reference: its percent signs come out doubled, so
            // %G1 in it is not taken for one.
            if (name == "PCT") return std::string("50%G1%");
            return std::nullopt;
        };
        globals[1] = "a;touch pwned";
    }

    GlobalStringTable globals;
    ParamTable params;
    MacroSources sources;
};

// Values stay references whatever context they stand in; nothing of their
// text reaches the batch line.
TEST_F(BatchExpansionTest, ValuesStayReferences) {
    // Percent signs pair up from the left: "%%G1" is a literal percent and the text G1, while
    // "%%%G1" is a literal percent followed by a reference.
    const struct {
        const char* in;
        const char* out;
        std::set<std::string> references;
    } cases[] = {
        {"echo %G1", "echo %G1", {"G1"}},
        {"REM l'enquete %g1 \"%p3", "REM l'enquete %G1 \"%P3", {"G1", "P3"}},
        {"echo \"$%G2\" '%Password'", "echo \"$%G2\" '%PASSWORD'", {"G2", "PASSWORD"}},
        {"echo %%G1 %%%G1 %%%%", "echo %%G1 %%%G1 %%%%", {"G1"}},
        {"echo %1 %0 %9 %G0 %GA %P", "echo %1 %0 %9 %G0 %GA %P", {}},
        {"echo %HOME% %1%HOME%", "echo /home/u %1/home/u", {}},
        {"echo %PCT%x %UNSET%y", "echo 50%%G1%%x y", {}},
        {"echo 100% % OK %HOME", "echo 100% % OK %HOME", {}},
        {"cat <<%G1", "cat <<%G1", {"G1"}},
    };
    for (const auto& c : cases) {
        const BatchLine line = ExpandBatchLine(c.in, sources);
        EXPECT_EQ(line.text, c.out) << c.in;
        EXPECT_EQ(line.references, c.references) << c.in;
    }
}

TEST_F(BatchExpansionTest, RunValuesHoldTheSlotsAsStored) {
    // A slot holding "?" resolves to an empty value.
    globals[2] = "?";
    // The blanks and the "%1" have to come through unchanged: values are not trimmed or expanded
    // again.
    params[3].value = " x%1 ";
    const RunValues values =
        ResolveRunValues({"G1", "G2", "P3", "PASSWORD"}, {"A B", "C"}, sources);
    EXPECT_EQ(values.parameters, (std::vector<std::string>{"A B", "C"}));
    EXPECT_EQ(values.values,
              (std::map<std::string, std::string>{
                  {"G1", "a;touch pwned"}, {"G2", ""}, {"P3", " x%1 "}, {"PASSWORD", "PW'1"}}));
}

}  // namespace
}  // namespace vx
