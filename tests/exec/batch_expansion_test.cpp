/*
 * Checks the two steps by which values reach a batch: ExpandBatchLine normalises a line and lists
 * the references it holds, and ResolveRunValues looks them up later in the global strings,
 * parameters, environment and password source. The fixture's values contain a quote, a semicolon
 * and percent signs, so one that got into the line or was expanded again would show.
 */
#include "exec/batch_expansion.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

class BatchExpansionTest : public ::testing::Test {
  protected:
    BatchExpansionTest() {
        // `sources` keeps the addresses of the fixture's own tables, so a test can change a slot
        // after construction and the lookup sees it.
        sources.globals = &globals;
        sources.params = &params;
        sources.plainPassword = [] { return std::string("PW'1"); };
        sources.environment = [](std::string_view name) -> std::optional<std::string> {
            if (name == "HOME") return std::string("/home/u");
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
    // `references` maps a key to the name to look up, empty for slots and the password. In %%%G1
    // the first two signs pair off and the third starts the reference. Slot names come out in
    // upper case, environment names as written.
    const struct {
        const char* in;
        const char* out;
        std::map<std::string, std::string> references;
    } cases[] = {
        {"echo %G1", "echo %G1", {{"G1", ""}}},
        {"REM l'enquete %g1 \"%p3", "REM l'enquete %G1 \"%P3", {{"G1", ""}, {"P3", ""}}},
        {"echo \"$%G2\" '%Password'", "echo \"$%G2\" '%PASSWORD'", {{"G2", ""}, {"PASSWORD", ""}}},
        {"echo %%G1 %%%G1 %%%%", "echo %%G1 %%%G1 %%%%", {{"G1", ""}}},
        {"echo %1 %0 %9 %G0 %GA %P", "echo %1 %0 %9 %%G0 %%GA %%P", {}},
        // Environment values are references too, never text of the line.
        {"echo %HOME% %1%home%",
         "echo %HOME% %1%home%",
         {{EnvironmentKey("HOME"), "HOME"}, {EnvironmentKey("home"), "home"}}},
        {"echo %PCT%x %UNSET%y",
         "echo %PCT%x %UNSET%y",
         {{EnvironmentKey("PCT"), "PCT"}, {EnvironmentKey("UNSET"), "UNSET"}}},
        // A % that starts no form is written %% so that velkorix-cmd reads
        // none: `%FOO` before %1 stays text, as the shell decided.
        {"echo 100% % OK %HOME", "echo 100%% %% OK %%HOME", {}},
        {"echo %FOO%1 %A%G1", "echo %%FOO%1 %%A%G1", {{"G1", ""}}},
        {"cat <<%G1", "cat <<%G1", {{"G1", ""}}},
    };
    for (const auto& c : cases) {
        // No MacroSources is passed, so a value cannot reach the line at this step.
        const BatchLine line = ExpandBatchLine(c.in);
        EXPECT_EQ(line.text, c.out) << c.in;
        EXPECT_EQ(line.references, c.references) << c.in;
    }
}

TEST_F(BatchExpansionTest, RunValuesHoldTheSlotsAsStored) {
    // A slot holding "?" resolves to an empty string, as an unset environment name does; the P3
    // value keeps its blanks and its %1.
    globals[2] = "?";
    params[3].value = " x%1 ";
    // For the environment the key is made from "home" but the lookup uses "HOME"; the result is
    // filed under the key.
    const RunValues values = ResolveRunValues({{"G1", ""},
                                               {"G2", ""},
                                               {"P3", ""},
                                               {"PASSWORD", ""},
                                               {EnvironmentKey("home"), "HOME"},
                                               {EnvironmentKey("UNSET"), "UNSET"}},
                                              {"A B", "C"}, sources);
    EXPECT_EQ(values.parameters, (std::vector<std::string>{"A B", "C"}));
    EXPECT_EQ(values.values,
              (std::map<std::string, std::string>{{"G1", "a;touch pwned"},
                                                  {"G2", ""},
                                                  {"P3", " x%1 "},
                                                  {"PASSWORD", "PW'1"},
                                                  {EnvironmentKey("home"), "/home/u"},
                                                  {EnvironmentKey("UNSET"), ""}}));
}

}  // namespace
}  // namespace vx
