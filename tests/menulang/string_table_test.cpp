/*
 * Runs menu texts holding STRINGTABLE statements through the menu compiler and checks the entries,
 * clock requests and definitions that come out. The compiler hands its lexer to the host when it
 * meets such a statement, and the host here passes it on to the real string table compiler, so
 * both read the same token stream. Each test compiles in the fixture's constructor, then inspects
 * what the host, the reporter and the tables gathered.
 */
#include "menulang/string_table.h"

#include <gtest/gtest.h>

#include "menu_test_support.h"

namespace vx {
namespace {

using testing::RecordingHost;
using testing::RecordingReporter;

// A host whose STRINGTABLE hook is the real compiler.
class StringTableHost : public RecordingHost {
  public:
    void CompileStringTable(MenuLexer& lexer) override {
        // The vx:: is needed: inside this class the bare name finds the one-argument member, which
        // hides the free function.
        vx::CompileStringTable(lexer, strings,
                               [this](const ClockRequest& r) { clocks.push_back(r); });
    }
    StringTable strings;
    std::vector<ClockRequest> clocks;
};

struct Compiled {
    StringTableHost host;
    RecordingReporter reporter;
    MenuTables tables;
    explicit Compiled(std::string text) {
        CompileMenuText(std::move(text), host, reporter, tables);
    }
};

TEST(StringTable, EntriesInFileOrderWithTheLastNameBeforeEachText) {
    Compiled c(
        "STRINGTABLE DISCARDABLE\n"
        "BEGIN\n"
        "  \"sans nom\"\n"
        "  IdEdit \"Edite le fichier\"\n"
        "  IDLIST \"Liste\" \"encore\"\n"
        "  12\n"
        "  , MENUITEM\n"
        "  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456 \"trop long\"\n"
        "END\n");
    // Names come out in upper case and stay in force until the next one, so "encore" is also
    // IDLIST. The number becomes a text of its own, the comma and MENUITEM add nothing, and the
    // 33-character identifier does not replace IDLIST as the name for "trop long".
    const std::vector<StringEntry> expected = {
        {"", "sans nom"}, {"IDEDIT", "Edite le fichier"}, {"IDLIST", "Liste"}, {"IDLIST", "encore"},
        {"IDLIST", "12"}, {"IDLIST", "trop long"},
    };
    // Fatal on a mismatch, since the loop below indexes by the expected size.
    ASSERT_EQ(c.host.strings.Size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(c.host.strings[i], expected[i]) << i;
    EXPECT_TRUE(c.reporter.boxes.empty());
}

TEST(StringTable, FindStringTakesTheFirstEntryWhateverTheCase) {
    Compiled c("STRINGTABLE { idedit \"un\" IDEDIT \"deux\" }\n");
    ASSERT_NE(c.host.strings.FindString("IdEdit"), nullptr);
    EXPECT_EQ(*c.host.strings.FindString("IdEdit"), "un");
    EXPECT_EQ(c.host.strings.FindString("IDOTHER"), nullptr);
}

TEST(StringTable, ClockIdentifiersPlaceClocksAndAreNoNames) {
    Compiled c(
        "STRINGTABLE BEGIN\n"
        " IDA /clock \"a\"\n"
        " /CLOCK/NOSEC/DOWN\n"
        " /Clock/Down\n"
        "END\n");
    const std::vector<ClockRequest> expected = {{false, false}, {true, true}, {false, true}};
    EXPECT_EQ(c.host.clocks, expected);
    ASSERT_EQ(c.host.strings.Size(), 1u);
    EXPECT_EQ(c.host.strings[0].name, "IDA");
}

TEST(StringTable, WithoutBeginTheFileEndsTheStatementQuietly) {
    Compiled c(
        "Main MENU BEGIN POPUP \"&A\" BEGIN MENUITEM \"&B\", IDB END END\nSTRINGTABLE IDB \"x\"\n");
    EXPECT_EQ(c.host.strings.Size(), 0u);
    EXPECT_TRUE(c.reporter.boxes.empty());
    // The one command is IDB from the menu, compiled before the unopened table.
    EXPECT_EQ(c.tables.commands.Size(), 1u);
}

TEST(StringTable, StatementsAfterTheTableAreCompiled) {
    Compiled c("STRINGTABLE BEGIN IDB \"x\" END\nRUN BEGIN\necho\nEND\n");
    EXPECT_EQ(c.host.strings.Size(), 1u);
    // RUN is found only if the table's compiler leaves the lexer just past its own END.
    EXPECT_NE(c.tables.definitions.FindDefinition("RUN"), nullptr);
}

// The resource-script keywords mean nothing at the top level; ACCELERATORS
// with BEGIN reads as a command block of the pending name.
TEST(TopLevelKeywords, ResourceStyleSectionsReadWithoutErrors) {
    Compiled c(
        "#define IDRUN 101\n"
        "DIALOG PARAMETER FILEPARAM FILEDIALOG 5\n"
        "Keys ACCELERATORS\n"
        "BEGIN\n"
        "  VK_F1, IDHELP, VIRTKEY\n"
        "END\n");
    EXPECT_TRUE(c.reporter.boxes.empty());
    // The cast gives null both for a missing name and for a definition of another type, so the
    // assertion below covers both.
    auto* block = dynamic_cast<CommandBlock*>(c.tables.definitions.FindDefinition("KEYS"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->lines, std::vector<std::string>{"VK_F1, IDHELP, VIRTKEY"});
}

}  // namespace
}  // namespace vx
