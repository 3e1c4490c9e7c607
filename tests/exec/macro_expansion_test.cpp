/*
 * Checks the replacement of % macros in a text by slot values, environment variables and the
 * password, and the separate substitution of a result into a text. The fixture wires one
 * MacroSources to its own tables, so a test changes a table or the password and then calls Expand.
 * Command line mode lets the text grow, while overlay mode makes a value cover the characters
 * after its macro and limits the length.
 */
#include "exec/macro_expansion.h"

#include <gtest/gtest.h>

#include <map>

namespace vx {
namespace {

class MacroExpansionTest : public ::testing::Test {
  protected:
    // The sources hold pointers to the members and lambdas that look them up at each call, so
    // changes made later in a test take effect. A slot value of "?" counts as no value: %P2
    // expands to nothing.
    MacroExpansionTest() {
        globals[1] = "A:\\X";
        params[2].value = "?";
        params[3].value = "p3";
        sources.globals = &globals;
        sources.params = &params;
        sources.plainPassword = [this] { return password; };
        sources.environment = [this](std::string_view name) -> std::optional<std::string> {
            const auto it = environment.find(std::string(name));
            if (it == environment.end()) return std::nullopt;
            return it->second;
        };
        environment["PATH"] = "/bin";
    }

    // ExpandMacros edits its argument in place; taking text by value gives it a copy to work on
    // and return.
    std::string Expand(std::string text, bool overlay = false, bool password = true) {
        ExpandMacros(text, overlay, password, sources);
        return text;
    }

    GlobalStringTable globals;
    ParamTable params;
    std::string password = "SECRET";
    std::map<std::string, std::string> environment;
    MacroSources sources;
};

// What is not a macro stays as written: slot 0, an unclosed %NAME, a lone percent. A closed but
// undefined %UNDEFINED% vanishes instead. In %%PATH% the doubled percent is passed over as a pair,
// so PATH% is plain text.
TEST_F(MacroExpansionTest, SlotEnvironmentAndPasswordCases) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"COPY %G1 %P2", "COPY A:\\X "},
        {"%p3", "p3"},
        {"%G0 %PA %X1", "%G0 %PA %X1"},
        {"ECHO %1 %% %PATH%", "ECHO %1 %% /bin"},
        {"100%", "100%"},
        {"% OK", "% OK"},
        {"%UNDEFINED%x", "x"},
        {"%NAME", "%NAME"},
        {"pw=%PASSWORD", "pw=SECRET"},
        {"pw=%password.", "pw=SECRET."},
        {"%%PATH%", "%%PATH%"},
    };
    for (const auto& c : cases) EXPECT_EQ(Expand(c.in), c.out) << c.in;
}

TEST_F(MacroExpansionTest, PasswordOnlyWhereAllowed) {
    EXPECT_EQ(Expand("%PASSWORD.TXT", false, false), "%PASSWORD.TXT");
    password.clear();
    EXPECT_EQ(Expand("[%PASSWORD]"), "[]");
}

TEST_F(MacroExpansionTest, OverlayCoversAsManyCharactersAsTheValueHas) {
    globals[1] = "ABC";
    // The macro goes and the value then covers as many characters after it: ABC takes three of the
    // six blanks and leaves three. For ann, one of four blanks is left.
    EXPECT_EQ(Expand("%G1      |", true), "ABC   |");
    environment["USER"] = "ann";
    EXPECT_EQ(Expand("%USER%    |", true), "ann |");
    // Only the nine characters of the macro make room for the password.
    EXPECT_EQ(Expand("%PASSWORD      |", true, true), "SECRET      |");
}

TEST_F(MacroExpansionTest, InsertedValuesAreExaminedAgainLaterOn) {
    globals[2] = "x%G1";
    EXPECT_EQ(Expand("%G2"), "xA:\\X");
    environment["A"] = "%B%";
    environment["B"] = "b";
    EXPECT_EQ(Expand("%A%"), "b");
}

TEST_F(MacroExpansionTest, SelfReferencesStopInsteadOfLooping) {
    globals[1] = "a%G1";
    EXPECT_EQ(Expand("%G1"), "a%G1");
    environment["LOOP"] = "<%LOOP%>";
    EXPECT_EQ(Expand("%LOOP%"), "<%LOOP%>");
    environment["X"] = "%Y%";
    environment["Y"] = "%X%";
    // %X% becomes %Y%, that becomes %X% again, and there the expansion leaves it as text.
    EXPECT_EQ(Expand("%X%"), "%X%");
}

TEST_F(MacroExpansionTest, CommandLinesAreNeverCutButOverlayTextIs) {
    globals[1] = std::string(200, 'g');
    // Two values of 200 and the blank between them make 401; the overlay text below would reach
    // 450 and is cut to 255.
    EXPECT_EQ(Expand("%G1 %G1").size(), 401u);
    EXPECT_EQ(Expand(std::string(250, 'x') + "%G1", true).size(), 255u);
}

// Which bytes values brought, through both passes (a variable's value
// named by a slot's value is a value too).
TEST_F(MacroExpansionTest, MarksTheBytesValuesBrought) {
    // a%G1b%1 turns into a%V%!b%1 and then axy!b%1. The flags follow the final bytes: x, y and !
    // came from values, the rest was typed.
    globals[1] = "%V%!";
    environment["V"] = "xy";
    std::string text = "a%G1b%1";
    std::vector<bool> inserted;
    ExpandMacros(text, false, false, sources, &inserted);
    EXPECT_EQ(text, "axy!b%1");
    EXPECT_EQ(inserted, (std::vector<bool>{false, true, true, true, false, false, false}));
}

TEST_F(MacroExpansionTest, ResultSubstitution) {
    // A percent and whatever character follows it give way to the result, so %PASSWORD loses only
    // %P. The result itself is not searched again: x%1 stays x%1.
    EXPECT_EQ(SubstituteResult("%1.TXT", "C:\\DATA\\A.REC"), "C:\\DATA\\A.REC.TXT");
    EXPECT_EQ(SubstituteResult("%2", "first"), "first");
    EXPECT_EQ(SubstituteResult("R%", "x%1"), "Rx%1");
    EXPECT_EQ(SubstituteResult("%PASSWORD", "w"), "wASSWORD");
    // The flags mark %x as brought by a value, so that percent is left alone; the typed %1 is
    // replaced.
    EXPECT_EQ(SubstituteResult("5%x%1", "r", {false, true, true, false, false}), "5%xr");
}

}  // namespace
}  // namespace vx
