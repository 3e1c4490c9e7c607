/*
 * Checks the handling of startup commands in stages: text is parsed into a list of instructions,
 * raw bytes are converted before they are parsed, and a file is found and read before both. The
 * last tests hand such a list to ApplyStartupCommands, with a Recorder standing in for the
 * application, to check the order of calls, which command is left and what a password does.
 * Expected lists are built with small helpers that each fill one kind of StartupInstruction.
 */
#include "shell/startup_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "harness/case_names.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

using Kind = StartupInstruction::Kind;
using Instructions = std::vector<StartupInstruction>;

StartupInstruction Help(std::string file) {
    return {Kind::OpenHelpFile, std::move(file)};
}
StartupInstruction Text(std::string file) {
    return {Kind::OpenTextFile, std::move(file)};
}
// The command number is the third member, so an empty text has to be given before it.
StartupInstruction Post(uint16_t command) {
    return {Kind::PostCommand, "", command};
}
// The text is compared as it stands, leading space included: "/e: 2048" has to come out as "
// /E:2048".
StartupInstruction Option(std::string text) {
    return {Kind::SetShellOption, std::move(text)};
}
StartupInstruction Password() {
    return {Kind::AskPassword, ""};
}

// The text may hold several lines, ended by LF or CR LF. The expected list is in line order, and
// is empty when no line counts.
struct LineCase {
    const char* label;
    const char* text;
    Instructions expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.label;
}

class StartupLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(StartupLineTable, Parses) {
    EXPECT_EQ(ParseStartupCommands(GetParam().text), GetParam().expected);
}

// User command n is posted as n + 1999: 1 gives 2000, and 63536 gives 65535, the largest uint16_t,
// so 63537 is dropped. Blanks inside a number vanish, so "1 2" is 12 and gives 2011. A shell
// option keeps six characters after the colon. Tabs around a key are forgiven for the file keys
// but not for COMMAND.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartupLineTable,
    ::testing::Values(
        LineCase{"help_file", "HELPFILE=x.hlp", {Help("x.hlp")}},
        LineCase{"key_spaced_and_any_case_value_keeps_case",
                 "Help File = My Guide.hlp",
                 {Help("My Guide.hlp")}},
        LineCase{"value_trimmed_of_controls", "TEXTFILE=\t notes.txt \t", {Text("notes.txt")}},
        LineCase{"file_keys_ignore_surrounding_tabs", "\tTEXTFILE\t=a.txt", {Text("a.txt")}},
        LineCase{"command_key_must_match_exactly", "\tCOMMAND=TILE", {}},
        LineCase{
            "tile_and_cascade_any_case", "command = tile\nCOMMAND=Cascade", {Post(25), Post(26)}},
        LineCase{"first_user_command", "COMMAND=1", {Post(2000)}},
        LineCase{"spaced_number", "COMMAND = 1 2", {Post(2011)}},
        LineCase{"largest_user_command", "COMMAND=63536", {Post(65535)}},
        LineCase{
            "not_a_user_command", "COMMAND=0\nCOMMAND=63537\nCOMMAND=-3\nCOMMAND=x\nCOMMAND=", {}},
        LineCase{"two_commands_both_kept_in_order",
                 "COMMAND=3\r\nCOMMAND=TILE\r\n",
                 {Post(2002), Post(25)}},
        LineCase{"shell_option", "/e: 2048", {Option(" /E:2048")}},
        LineCase{"long_shell_option_cut", "/E:1234567890", {Option(" /E:123456")}},
        LineCase{"shell_option_with_equals_is_ignored", "/E:=5", {}},
        LineCase{"password", "pass word", {Password()}},
        LineCase{"password_with_value_is_ignored", "PASSWORD=x", {}},
        LineCase{"other_lines_ignored", "REM hello\n\n=\nHELP=x\nTEXTFILE", {}},
        LineCase{"value_after_first_equals", "TEXTFILE=a=b.txt", {Text("a=b.txt")}},
        LineCase{"lf_only_and_no_final_end",
                 "TEXTFILE=a.txt\nHELPFILE=b.hlp",
                 {Text("a.txt"), Help("b.hlp")}}),
    testing::PrintedName());

TEST(StartupCommands, Utf8FileIsConvertedLineByLine) {
    // é converts; € has no CP437 code, nor has ♪ as text (its glyph code is
    // CR): their lines could only name something else, and are left out.
    const StartupCommandsRead got = DecodeStartupCommands(
        "\xEF\xBB\xBF"  // a byte-order mark is no part of the first key
        "TEXTFILE=caf\xC3\xA9.txt\nHELPFILE=\xE2\x82\xAC.hlp\nTEXTFILE=\xE2\x99\xAA\nCOMMAND=2\n");
    EXPECT_EQ(got.instructions, (Instructions{Text("caf\x82.txt"), Post(2001)}));
    // Lines are counted from 1. The third line is refused too, but the first refusal is the one
    // reported.
    EXPECT_EQ(got.firstRefused, (RefusedStartupLine{2, U'\u20AC'}));
}

// A lone 0x82 cannot occur in valid UTF-8, so the text is taken as CP437 and the byte comes
// through unchanged.
TEST(StartupCommands, Cp437FileIsReadAsBytes) {
    const StartupCommandsRead got = DecodeStartupCommands("TEXTFILE=caf\x82.txt");
    EXPECT_EQ(got.instructions, Instructions{Text("caf\x82.txt")});
    EXPECT_FALSE(got.firstRefused);
}

class StartupCommandsFile : public ::testing::Test {
  protected:
    testing::TempDir dir;
};

TEST_F(StartupCommandsFile, ReadsResolvingCase) {
    dir.Write("Demo.cmd", "COMMAND=1\r\n");
    const StartupCommandsRead read = ReadStartupCommands(dir / "DEMO.CMD");
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.instructions, Instructions{Post(2000)});
}

// The error is an errno value, with 0 for success, so a missing file can be told from one that
// holds no commands.
TEST_F(StartupCommandsFile, MissingFileIsEmpty) {
    const StartupCommandsRead read = ReadStartupCommands(dir / "none.cmd");
    EXPECT_EQ(read.error, ENOENT);
    EXPECT_TRUE(read.instructions.empty());
}

TEST_F(StartupCommandsFile, UnreadableFileIsIgnoredWhole) {
    dir.MakeDir("dir.cmd");
    EXPECT_EQ(ReadStartupCommands(dir / "dir.cmd").error, EISDIR);
    const std::string fifo = dir / "fifo.cmd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nothing writes to this pipe, so a plain blocking open for reading would hang here. Which
    // error comes back does not matter.
    EXPECT_NE(ReadStartupCommands(fifo).error, 0);
    // Ten bytes more than 1 MiB. The valid first line must not be obeyed either: a file over the
    // limit gives no instructions at all.
    dir.Write("big.cmd", "COMMAND=1\n" + std::string(size_t(1) << 20, ' '));
    const StartupCommandsRead big = ReadStartupCommands(dir / "big.cmd");
    EXPECT_EQ(big.error, EFBIG);
    EXPECT_TRUE(big.instructions.empty());
}

// Records what the application was asked to do.
struct Recorder {
    std::vector<std::string> calls;
    bool passwordAccepted = true;
    // Holds one command: a later post overwrites an earlier one, and 0 means that none was posted.
    uint16_t pendingSlot = 0;

    // The hooks capture this, so the Recorder has to stay alive and in place for as long as they
    // are used.
    StartupCommandHooks Hooks() {
        StartupCommandHooks hooks;
        hooks.openHelpFile = [this](const std::string& f) { calls.push_back("help " + f); };
        hooks.openTextFile = [this](const std::string& f) { calls.push_back("text " + f); };
        hooks.postCommand = [this](uint16_t c) { pendingSlot = c; };
        // The option brings its own leading space, hence no space after the word here.
        hooks.setShellOption = [this](const std::string& o) { calls.push_back("option" + o); };
        hooks.askPassword = [this] {
            calls.push_back("password");
            return passwordAccepted;
        };
        return hooks;
    }
};

TEST(ApplyStartupCommands, ObeysInOrderAndTheLastCommandWins) {
    Recorder app;
    const bool noRun = ApplyStartupCommands(
        ParseStartupCommands("HELPFILE=a.hlp\nCOMMAND=1\nPASSWORD\nCOMMAND=2\nTEXTFILE=b\n/E:99"),
        app.Hooks());
    EXPECT_FALSE(noRun);
    EXPECT_EQ(app.calls,
              (std::vector<std::string>{"help a.hlp", "password", "text b", "option /E:99"}));
    // COMMAND=1 stored 2000 at most for a while; COMMAND=2 comes later and leaves 2001.
    EXPECT_EQ(app.pendingSlot, 2001);
}

TEST(ApplyStartupCommands, RefusedPasswordSetsNoRunAndStops) {
    Recorder app;
    app.passwordAccepted = false;
    EXPECT_TRUE(
        ApplyStartupCommands(ParseStartupCommands("PASSWORD\nTEXTFILE=b\nPASSWORD"), app.Hooks()));
    // After the refusal the text file is not opened and the second PASSWORD is not asked.
    EXPECT_EQ(app.calls, std::vector<std::string>{"password"});
}

// With no hooks set, a password counts as refused, while a help file or a command is passed over
// without stopping the run.
TEST(ApplyStartupCommands, PasswordWithoutDialogRefuses) {
    EXPECT_TRUE(ApplyStartupCommands({Password()}, StartupCommandHooks{}));
    EXPECT_FALSE(ApplyStartupCommands({Help("x"), Post(25)}, StartupCommandHooks{}));
}

}  // namespace
}  // namespace vx
