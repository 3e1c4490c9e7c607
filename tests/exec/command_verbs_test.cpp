/*
 * Feeds single batch lines to ProcessCommandLine and checks where each one ends up: as a flag in
 * the RunState, as argument text, as a call logged by the host double, or in batchLines as text
 * for the batch file. The fixture holds one RunState, so lines given to Run build on each other; a
 * test that needs a clean one declares its own and calls ProcessCommandLine directly. The fake
 * host answers dialogs and password checks, so no terminal is needed. The last test stands apart:
 * it compares the verb table with README and header text read from the source tree.
 */
#include "exec/command_verbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/shell_config.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

class FakeVerbHost : public CommandLineHost {
  public:
    std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb verb, std::string_view line,
                                                 const ArgumentList&) override {
        // Logged before the answer is looked at, so a test can count the calls even when the reply
        // is nullopt. The line is copied because a string_view owns nothing.
        calls.push_back({verb, std::string(line)});
        if (!answer) return std::nullopt;
        return *answer;
    }
    bool CheckPassword() override {
        ++passwordChecks;
        return passwordOk;
    }

    struct Call {
        InteractiveVerb verb;
        std::string line;
    };
    std::vector<Call> calls;
    // Three replies matter: the default acts as an item R, VerbResult::Cancel() stops the block,
    // and reset() gives nullopt, a verb without a dialog.
    std::optional<VerbResult> answer = VerbResult::Typed("R");
    uint16_t LastHelpContext() const override { return lastHelpContext; }

    bool passwordOk = true;
    int passwordChecks = 0;
    uint16_t lastHelpContext = 0;
};

class CommandVerbsTest : public ::testing::Test {
  protected:
    // sources keeps pointers to two members of this same object, so a test may change globals
    // between two lines and the next line sees the new value.
    CommandVerbsTest() {
        sources.globals = &globals;
        sources.params = &params;
    }
    void Run(std::string_view line) { ProcessCommandLine(line, state, host, sources); }

    GlobalStringTable globals;
    ParamTable params;
    MacroSources sources;
    FakeVerbHost host;
    RunState state;
};

TEST_F(CommandVerbsTest, CommentTestComesBeforeTrimming) {
    // A star in the first column makes the line a comment, which is dropped. The star of the
    // second line sits behind a blank, so it misses that test and the line is trimmed afterwards:
    // the one entry expected comes from the second line.
    Run("*COPY A B");
    Run(" *COPY A B");
    EXPECT_EQ(state.batchLines, std::vector<std::string>{"*COPY A B"});
}

TEST_F(CommandVerbsTest, InteractiveVerbsMatchWholeWordsInOrder) {
    const struct {
        const char* line;
        std::optional<InteractiveVerb> verb;
    } cases[] = {
        {"DIALOG \"x\"", InteractiveVerb::Dialog},
        {"pickdir \"\" \"\"", InteractiveVerb::PickDir},
        {"PICKLIST x", InteractiveVerb::PickList},
        {"FILEDIALOG \"*.*\"", InteractiveVerb::FileDialog},
        {"DIALOGS \"x\"", std::nullopt},
        {"PARAMETER \"x\"", std::nullopt},  // not prompted
        {"FILEPARAM \"x\"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Only the call log is cleared for each case. batchLines and the arguments pile up over
        // the whole table and are checked once after the loop.
        host.calls.clear();
        Run(c.line);
        if (c.verb) {
            ASSERT_EQ(host.calls.size(), 1u) << c.line;
            EXPECT_EQ(host.calls[0].verb, *c.verb) << c.line;
        } else {
            EXPECT_TRUE(host.calls.empty()) << c.line;
        }
    }
    // DIALOGS is no verb, so it goes to the batch file. PARAMETER and FILEPARAM are known but do
    // nothing while promptRequested is false, and are not batch text either.
    EXPECT_EQ(state.batchLines, std::vector<std::string>{"DIALOGS \"x\""});
    // Four verbs reached the host, and each added its answer R with a blank in front.
    EXPECT_EQ(state.arguments.Text(), " R R R R");
}

TEST_F(CommandVerbsTest, PromptedItemsRunParameterVerbs) {
    // The same two lines reached no dialog in the table above; this flag is the only difference.
    state.promptRequested = true;
    Run("PARAMETER \"x\"");
    Run("FILEPARAM \"x\"");
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].verb, InteractiveVerb::FileParam);
}

TEST_F(CommandVerbsTest, VerbsWithoutADialogYetDoNothing) {
    // With nullopt the line still counts as a verb: it adds no argument and does not fall through
    // to the batch file.
    host.answer.reset();
    Run("DIALOG \"x\"");
    EXPECT_TRUE(state.arguments.Empty());
    EXPECT_TRUE(state.batchLines.empty());
}

TEST_F(CommandVerbsTest, CancelStopsTheRestOfTheBlock) {
    host.answer = VerbResult::Cancel();
    Run("DIALOG \"x\"");
    // The cancel is remembered in the state, so this line, otherwise plain batch text, is dropped.
    Run("ECHO after");
    EXPECT_EQ(state.arguments.Text(), "CANCEL");
    EXPECT_TRUE(state.batchLines.empty());
}

TEST_F(CommandVerbsTest, PasswordRefusalCancels) {
    host.passwordOk = false;
    // The extra S is deliberate: this verb matches by prefix, where DIALOGS above is not taken for
    // DIALOG.
    Run("PASSWORDS");
    EXPECT_TRUE(state.arguments.Cancelled());
    EXPECT_EQ(host.passwordChecks, 1);
}

TEST_F(CommandVerbsTest, RequestVerbsByPrefix) {
    Run("RETURNS");
    // Not every request verb matches by prefix: RETURNS works as RETURN would, while MENUQUITX is
    // left as batch text and only the exact word on the next line sets quitAfter.
    Run("MENUQUITX");
    Run("MENUQUIT");
    EXPECT_TRUE(state.returnToMenu);
    EXPECT_TRUE(state.quitAfter);
    EXPECT_EQ(state.batchLines, std::vector<std::string>{"MENUQUITX"});
}

TEST_F(CommandVerbsTest, ViewOptions) {
    Run("VIEW RAPPORT.TXT /NOEDIT");
    EXPECT_TRUE(state.viewRequested && state.noEdit);
    EXPECT_EQ(state.targetFile, "RAPPORT.TXT");
    // The state is the same for all these lines, so each VIEW has to replace the options of the
    // one before: noEdit was true and must become false here.
    Run("view R.TXT 120");
    EXPECT_FALSE(state.noEdit);
    EXPECT_EQ(state.viewOption, " 120");
    Run("VIEW R.TXT /NOEDIT 40");
    EXPECT_TRUE(state.noEdit);
    // The number comes first in the option text although it was typed after /NOEDIT. In the next
    // case a word that is not a number is left out.
    EXPECT_EQ(state.viewOption, " 40 /NOEDIT");
    Run("VIEW R.TXT /NOEDIT quarante");
    EXPECT_EQ(state.viewOption, " /NOEDIT");
    Run("VIEW R.TXT /tile");
    EXPECT_TRUE(state.tileAfter);
    Run("VIEWER X.TXT");
    EXPECT_EQ(state.targetFile, "R.TXT");  // the line stops after the four letters
}

// A verb's text never gets the password: it would show in a title, a
// prompt or a file name, or be stored by a slot.
TEST_F(CommandVerbsTest, TheVerbsTextNeverGetsThePassword) {
    sources.plainPassword = [] { return std::string("SECRET"); };
    Run("VIEW %PASSWORD.TXT");
    EXPECT_EQ(state.targetFile, "%PASSWORD.TXT");
    // A line that goes to the batch file does get the value, which shows that the callback works
    // and that the verb above held it back.
    Run("ECHO %PASSWORD");
    EXPECT_EQ(state.batchLines.back(), "ECHO SECRET");
}

TEST_F(CommandVerbsTest, RouteFileAndItsMessage) {
    Run("ROUTEFILE NUL \"Tri en cours\" reste");
    EXPECT_TRUE(state.routeToFile);
    EXPECT_EQ(state.targetFile, "NUL");
    EXPECT_EQ(state.routeMessage, "Tri en cours");
    // A fresh state, since the file name and message of the first line would hide the defaults.
    RunState plain;
    ProcessCommandLine("ROUTEFILE", plain, host, sources);
    EXPECT_EQ(plain.targetFile, "$$OUT.");
    EXPECT_TRUE(plain.routeMessage.empty());
    RunState unquoted;
    // Without quotes the message is the rest of the line less its last character, here the
    // exclamation mark; with quotes, the text after the closing quote is dropped.
    ProcessCommandLine("ROUTEFILE out.txt Attendez un peu!", unquoted, host, sources);
    EXPECT_EQ(unquoted.routeMessage, "Attendez un peu");
}

TEST_F(CommandVerbsTest, RouteMessageKeepsTheScreenOnlyWithNoCls) {
    Run("ROUTEMESSAGE /nocls");
    EXPECT_TRUE(state.routeToMessage && state.routeToFile);
    EXPECT_EQ(state.targetFile, "$$OUT.");
    RunState plain;
    ProcessCommandLine("ROUTEMESSAGE", plain, host, sources);
    EXPECT_TRUE(plain.routeToMessage);
    EXPECT_FALSE(plain.routeToFile);
}

TEST_F(CommandVerbsTest, HelpTopics) {
    testing::TempDir dir;
    // The viewer's .BMK, as it writes it: the topic is on the BOOKMARK= line.
    dir.Write("AIDE.BMK", "PALETTE=1\r\nBOOKMARK=42\r\nSIZE=0 0 80 23\r\n");
    // Two files without a usable topic: one has the key but no number, the other a number but no
    // key. Both give 0, whereas a missing file leaves the context as it was.
    dir.Write("BAD.BMK", "BOOKMARK=xyz\r\n");
    dir.Write("BARE.BMK", "42\r\n");
    // The numbers tell the sources apart: 42 comes from the .BMK file, 77 from the host, and 9 is
    // the value set before the line ran. The case of the option counts: /BKM reads the file, /bkm
    // asks the host.
    host.lastHelpContext = 77;
    const struct {
        std::string line;
        uint16_t context;
    } cases[] = {
        {"HELP AIDE.HLP 25", 25},
        {"HELP " + dir.path() + "/AIDE.HLP /BKM", 42},
        {"HELP " + dir.path() + "/BAD.HLP /BKM", 0},
        {"HELP " + dir.path() + "/BARE.HLP /BKM", 0},
        {"HELP " + dir.path() + "/NONE.HLP /BKM", 9},
        {"HELP AIDE.HLP /bkm", 77},
        {"HELP AIDE.HLP", 9},
    };
    for (const auto& c : cases) {
        RunState run;
        run.helpContext = 9;
        ProcessCommandLine(c.line, run, host, sources);
        EXPECT_TRUE(run.helpRequested);
        EXPECT_EQ(run.helpContext, c.context) << c.line;
    }
}

// Nothing after the verb, or only blanks: as with an empty argument.
TEST_F(CommandVerbsTest, AVerbAloneActsAsWithAnEmptyArgument) {
    for (const char* line :
         {"HELP", "VIEW", "help", "HELP ", "VIEW  ", "ROUTEFILE ", "ROUTEMESSAGE ", "HELP\t"}) {
        RunState run;
        run.targetFile = "earlier";
        ProcessCommandLine(line, run, host, sources);
        EXPECT_TRUE(run.batchLines.empty()) << line;
        EXPECT_EQ(run.helpContext, 0) << line;
    }
    RunState view;
    ProcessCommandLine("VIEW", view, host, sources);
    EXPECT_TRUE(view.viewRequested);
    EXPECT_EQ(view.targetFile, "");
    // The option text for an empty argument is one blank, not an empty string.
    EXPECT_EQ(view.viewOption, " ");
}

TEST_F(CommandVerbsTest, VerbsSeeThePlainExpansionTheBatchFileReferences) {
    globals[1] = "a;touch pwned";
    Run("  echo %G1");
    EXPECT_EQ(state.result, "echo a;touch pwned");
    EXPECT_EQ(state.batchLines, std::vector<std::string>{"echo a;touch pwned"});
    // From here the batch line keeps the reference, in upper case, while state.result still holds
    // the expanded text. The semicolon in the value thus stays out of the batch text.
    state.valuesAsReferences = true;
    Run("  echo %G1 %p2");
    // P2 has no value, so only the blank before it is left at the end.
    EXPECT_EQ(state.result, "echo a;touch pwned ");
    EXPECT_EQ(state.batchLines.back(), "echo %G1 %P2");
    // The map notes which names the line used, without the percent sign; the values are still
    // empty at this stage, even for G1, which has one.
    EXPECT_EQ(state.references, (std::map<std::string, std::string>{{"G1", ""}, {"P2", ""}}));
}

// The table of verbs is the only list of them: README's table and the
// header's list say what it holds, in its order.
TEST(CommandVerbTable, IsTheListTheReadmeAndTheHeaderShow) {
    // No default case, so a compiler that checks switches over enums can point at a kind added
    // later.
    const auto kindName = [](VerbKind kind) {
        switch (kind) {
            case VerbKind::Dialog:
                return "dialog";
            case VerbKind::Check:
                return "check";
            case VerbKind::Request:
                return "request";
        }
        return "";
    };
    std::vector<std::string> expected, headerOrder;
    for (const CommandVerb& verb : CommandVerbs()) {
        // Must match the README row character for character, so a changed summary, match or kind
        // needs the same edit there.
        expected.push_back("| `" + std::string(verb.name) + "` | " +
                           (verb.match == VerbMatch::Whole ? "whole" : "prefix") + " | " +
                           kindName(verb.kind) + " | " + std::string(verb.summary) + " |");
        headerOrder.emplace_back(verb.name);
    }
    std::vector<std::string> rows;
    std::istringstream readme(testing::ReadWholeFile(VX_SOURCE_DIR "/README.md"));
    // Rows count only if a cell says whole or prefix, which passes over other tables whose first
    // cell is in code quotes.
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("| `", 0) == 0 && line.find(" | whole | ") != std::string::npos)
            rows.push_back(line);
        else if (line.rfind("| `", 0) == 0 && line.find(" | prefix | ") != std::string::npos)
            rows.push_back(line);
    EXPECT_EQ(rows, expected);

    // The header's list: the upper-case words of its comment, in order.
    const std::string header = testing::ReadWholeFile(VX_SOURCE_DIR "/src/exec/command_verbs.h");
    const std::size_t from = header.find("//   "), to = header.find("#pragma once");
    ASSERT_NE(from, std::string::npos);
    std::istringstream list(header.substr(from, to - from));
    std::vector<std::string> listed;
    // Words are kept when they equal a name in the table, so the prose between them drops out. A
    // verb that is missing, repeated or out of order makes the lists differ.
    for (std::string word; list >> word;)
        if (std::find(headerOrder.begin(), headerOrder.end(), word) != headerOrder.end())
            listed.push_back(word);
    EXPECT_EQ(listed, headerOrder);
}

}  // namespace
}  // namespace vx
