/*
 * Feeds small menu texts to the menu compiler and checks what comes out on three sides: the menus
 * installed in a recording host, the diagnostics and boxes gathered by a recording reporter, and
 * the definitions and command numbers left in the tables. Most tests do it through Compiled, which
 * has compiled its text by the time it is built, so global strings and parameters have to be set
 * before it. These two tables are shared between tests and are cleared after each one. The last
 * tests decode raw bytes or read real files, where the encoding, the size and the kind of file
 * matter.
 */
#include "menulang/menu_compiler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "common/global_tables.h"
#include "common/shell_commands.h"
#include "harness/temp_dir.h"
#include "menu_test_support.h"

namespace vx {
namespace {

using testing::Compiled;
using Texts = std::vector<std::string>;

// Base of the tests here. The catalogue is a member, so it is in place before a test body starts
// and goes away only after TearDown.
class MenuCompilerTest : public ::testing::Test {
  protected:
    // Both tables outlive a test. Without this reset a string set in slot 2 by one test would show
    // up in the next one that uses ^G2, and the outcome would depend on the order of the tests.
    void TearDown() override {
        testing::TestGlobals() = GlobalStringTable();
        testing::TestParams() = ParamTable();
    }
    testing::ScopedCatalogue messages_;
};

// The warnings that hold `part`.
int CountWarnings(const Compiled& c, std::string_view part) {
    int count = 0;
    // Counts warnings, not occurrences: a warning that holds the part twice still adds one.
    for (const std::string& warning : c.reporter.Warnings())
        if (warning.find(part) != std::string::npos) ++count;
    return count;
}

// A one-menu file whose bar holds `entries`.
std::string Bar(const std::string& entries) {
    return "MAIN MENU\nBEGIN\n" + entries + "END\n";
}

TEST_F(MenuCompilerTest, MinimalMenuInstallsAOneItemBar) {
    Compiled c("MAIN MENU\nBEGIN\n  MENUITEM \"~Q~uitter\", IDQUIT\nEND\n");
    EXPECT_TRUE(c.reporter.boxes.empty());
    ASSERT_EQ(c.host.installed.size(), 1u);
    const MenuDefinition& menu = *c.host.installed[0];
    EXPECT_EQ(menu.Name(), "MAIN");
    EXPECT_EQ(menu.bounds, Rect(0, 0, 80, 1));
    ASSERT_EQ(c.Bar().size(), 1u);
    const MenuItem& item = c.Bar()[0];
    EXPECT_EQ(item.caption, "~Q~uitter");
    EXPECT_EQ(item.rightText, "");
    EXPECT_EQ(item.keyCode, 0);
    EXPECT_EQ(item.command, cmQuit);
    EXPECT_EQ(item.helpContext, 1006);
    EXPECT_FALSE(item.disabled);
    // IDQUIT is built in, and only identifiers of the user get an entry in the command table.
    EXPECT_EQ(c.tables.commands.Size(), 0u);
}

TEST_F(MenuCompilerTest, OnlyTheFirstMenuIsInstalledTheOthersAreReachedByName) {
    Compiled c(
        "Main MENU BEGIN MENUITEM \"~O~utils\", Tools END\n"
        "Tools MENU BEGIN MENUITEM \"~R~etour\", main END\n");
    ASSERT_EQ(c.host.installed.size(), 1u);
    EXPECT_EQ(c.host.installed[0]->nameAsWritten, "Main");
    ASSERT_EQ(c.tables.definitions.Size(), 2u);
    ASSERT_EQ(c.tables.commands.Size(), 2u);
    // This is the path a chosen item takes: its number, 2000 for the first user identifier, leads
    // to a CommandEntry, the entry's name to a Definition, and Execute on a menu definition
    // installs that menu in the host. The name is looked up only at this point, so an item may
    // name a menu that comes later in the file.
    const CommandEntry* entry = c.tables.commands.EntryFor(2000);
    ASSERT_NE(entry, nullptr);
    Definition* tools = c.tables.definitions.FindDefinition(entry->Name());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools, &c.tables.definitions[1]);
    tools->Execute(c.host);
    ASSERT_EQ(c.host.installed.size(), 2u);
    EXPECT_EQ(c.host.installed[1]->nameAsWritten, "Tools");
    // The file says "Main". Lookup goes by the upper-case name, while nameAsWritten keeps the
    // spelling of the file.
    EXPECT_EQ(c.tables.definitions.FindDefinition("MAIN"), &c.tables.definitions[0]);
}

// One caption with the two texts it should be split into. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct ItemCase {
    const char* name;
    std::string caption;  // the literal as written in the file
    std::string shown;
    std::string right;
};

// GoogleTest finds this overload by the type's namespace, so it has to stay beside ItemCase. It
// prints the case's name where the raw bytes of the struct would be shown otherwise.
void PrintTo(const ItemCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuItemTexts : public MenuCompilerTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(MenuItemTexts, CaptionAndRightText) {
    // Set before Compiled is built, because ^G and ^P are resolved during compilation. Slot 1 is
    // left unset for the case that expects "?".
    testing::TestGlobals()[2] = "C:\\DONNEES";
    testing::TestParams()[3].value = "RAPPORT.TXT";
    Compiled c(Bar("MENUITEM \"" + GetParam().caption + "\", IDX\n"));
    ASSERT_EQ(c.Bar().size(), 1u);
    EXPECT_EQ(c.Bar()[0].caption, GetParam().shown);
    EXPECT_EQ(c.Bar()[0].rightText, GetParam().right);
}

// The caption ends at ^ and the rest is the right text: plain, or a mark for a global string, a
// parameter or a character code. An unset global slot shows "?", while a mark that names no slot
// gives an empty text. ^#16 gives the character 0x10, and ^#300 does not fit a character and gives
// nothing. An ampersand turns into tildes around the next letter, and one with no letter after it
// stays. The two texts are cut separately, each from 35 characters to 31.
INSTANTIATE_TEST_SUITE_P(
    Compiler, MenuItemTexts,
    ::testing::Values(ItemCase{"Plain", "Fichier", "Fichier", ""},
                      ItemCase{"Ampersand", "&Fichier^F3", "~F~ichier", "F3"},
                      ItemCase{"Tilde", "~O~uvre^Alt-O", "~O~uvre", "Alt-O"},
                      ItemCase{"GlobalString", "Options^G2", "Options", "C:\\DONNEES"},
                      ItemCase{"UnsetGlobalShowsItsMark", "Options^G1", "Options", "?"},
                      ItemCase{"Parameter", "Rapport^P3", "Rapport", "RAPPORT.TXT"},
                      ItemCase{"GlobalZeroIsNoSlot", "A^G0", "A", ""},
                      ItemCase{"GlobalLetterIsNoSlot", "A^Gx", "A", ""},
                      ItemCase{"ParameterAtTheEnd", "A^P", "A", ""},
                      ItemCase{"CharacterCode", "Suite^#16", "Suite", "\x10"},
                      ItemCase{"CharacterCodeOutOfRange", "Suite^#300", "Suite", ""},
                      ItemCase{"CharacterCodeNotANumber", "Suite^#x", "Suite", ""},
                      ItemCase{"TrailingAmpersandStays", "Dupont &", "Dupont &", ""},
                      ItemCase{"CaptionCutTo31", std::string(35, 'c') + "^" + std::string(35, 'r'),
                               std::string(31, 'c'), std::string(31, 'r')}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST_F(MenuCompilerTest, RightTextIsTakenWhenTheMenuIsCompiled) {
    testing::TestGlobals()[2] = "AVANT";
    Compiled c(Bar("MENUITEM \"Options^G2\", IDX\n"));
    // Changed after compilation but before the check: an item that looked its slot up late would
    // show "APRES" here.
    testing::TestGlobals()[2] = "APRES";
    EXPECT_EQ(c.Bar()[0].rightText, "AVANT");
}

TEST_F(MenuCompilerTest, BuiltInAndUserIdentifiers) {
    Compiled c(
        Bar("MENUITEM \"a\", idquit\nMENUITEM \"b\", IdCalc\nMENUITEM \"c\", RUN\n"
            "MENUITEM \"d\", IDNO\nMENUITEM \"e\", run\nMENUITEM \"f\", IDHELP\n"));
    struct Expected {
        uint16_t command, helpContext;
    };
    // Pairs in the order of the items a to f. Built-in identifiers have fixed numbers and use up
    // none of the user's, so "c" gets 2000 although it is the third item. A user command is its
    // own help context; IDNO and IDHELP have none, given as 0.
    const Expected expected[] = {{1, 1006}, {109, 1023},  {2000, 2000},
                                 {13, 0},   {2001, 2001}, {9, 0}};
    ASSERT_EQ(c.Bar().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(c.Bar()[i].command, expected[i].command) << i;
        EXPECT_EQ(c.Bar()[i].helpContext, expected[i].helpContext) << i;
    }
    // An entry is made for each item, not for each identifier: "RUN" and "run" take 2000 and 2001,
    // and both entries carry the same upper-case name.
    ASSERT_EQ(c.tables.commands.Size(), 2u);
    EXPECT_EQ(c.tables.commands[0].Name(), "RUN");
    EXPECT_EQ(c.tables.commands[1].Name(), "RUN");
}

TEST_F(MenuCompilerTest, OneIdentifierTwiceRunsOneBlock) {
    Compiled c("RUN BEGIN\ndir\nEND\n" + Bar("MENUITEM \"a\", RUN\nMENUITEM \"b\", Run\n"));
    ASSERT_EQ(c.Bar().size(), 2u);
    EXPECT_EQ(c.Bar()[0].command, 2000);
    EXPECT_EQ(c.Bar()[1].command, 2001);
    // Two numbers, one name: each entry says RUN, so both lookups end at the same definition and
    // the block exists only once.
    for (uint16_t command : {2000, 2001}) {
        Definition* definition =
            c.tables.definitions.FindDefinition(c.tables.commands.EntryFor(command)->Name());
        ASSERT_NE(definition, nullptr);
        definition->Execute(c.host);
    }
    ASSERT_EQ(c.host.blocksRun.size(), 2u);
    EXPECT_EQ(c.host.blocksRun[0], c.host.blocksRun[1]);
    // Numbers on either side of the two assigned ones give null, so a caller has to check before
    // using the entry.
    EXPECT_EQ(c.tables.commands.EntryFor(2002), nullptr);
    EXPECT_EQ(c.tables.commands.EntryFor(1999), nullptr);
}

TEST_F(MenuCompilerTest, ItemWithEmptyCaptionIsLeftOutButKeepsItsNumber) {
    Compiled c(Bar("MENUITEM \"\", FIRST\nMENUITEM \"^F2\", SECOND\nMENUITEM \"x\", THIRD\n"));
    ASSERT_EQ(c.Bar().size(), 1u);
    // The number is assigned before the caption is judged. FIRST takes 2000, SECOND 2001 although
    // nothing stands before its ^, and THIRD 2002. Numbering only the visible items would give
    // 2000 here.
    EXPECT_EQ(c.Bar()[0].command, 2002);
    EXPECT_EQ(c.tables.commands.Size(), 3u);
}

TEST_F(MenuCompilerTest, Separators) {
    Compiled c(
        Bar("MENUITEM SEPARATOR\nMENUITEM SEPARATOR \"Fichiers\"\n"
            "MENUITEM \"x\", IDQUIT\n"));
    ASSERT_EQ(c.Bar().size(), 3u);
    EXPECT_TRUE(c.Bar()[0].isSeparator());
    // A separator without a text carries the CP437 horizontal line character; one with a text
    // carries that text in the same field.
    EXPECT_EQ(c.Bar()[0].rightText, "\xC4");
    EXPECT_TRUE(c.Bar()[1].isSeparator());
    EXPECT_EQ(c.Bar()[1].rightText, "Fichiers");
    EXPECT_EQ(c.Bar()[2].command, cmQuit);
}

TEST_F(MenuCompilerTest, ItemsMayCarryCommentsAndCommasBeforeTheIdentifier) {
    // A line that starts with * is a comment even in the middle of an item, and the commas on both
    // sides of it are skipped.
    Compiled c(Bar("MENUITEM \"a\" ,\n* why\n , IDQUIT\n"));
    EXPECT_TRUE(c.reporter.boxes.empty());
    ASSERT_EQ(c.Bar().size(), 1u);
}

TEST_F(MenuCompilerTest, NestedPopups) {
    // Plain words between a popup's caption and its BEGIN are passed over, but a comma there is an
    // error, as PopupCommaBeforeBegin shows. Braces do the work of BEGIN and END.
    Compiled c(
        Bar("POPUP \"&Outils\" ignored words\nBEGIN\n"
            "  MENUITEM \"~C~alcul\", IDCALC\n"
            "  POPUP \"Plus\" { MENUITEM \"~A~scii\", IDASCII }\n"
            "  MENUITEM SEPARATOR\n"
            "END\n"
            "MENUITEM \"~Q~uitter\", IDQUIT\n"));
    EXPECT_TRUE(c.reporter.boxes.empty());
    ASSERT_EQ(c.Bar().size(), 2u);
    const MenuItem& tools = c.Bar()[0];
    EXPECT_EQ(tools.caption, "~O~utils");
    // A popup only opens its submenu, so it has no help context.
    EXPECT_EQ(tools.helpContext, 0);
    ASSERT_TRUE(tools.subMenu);
    const auto& items = tools.subMenu->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].command, cmCalculator);
    ASSERT_TRUE(items[1].subMenu);
    EXPECT_EQ(items[1].caption, "Plus");
    ASSERT_EQ(items[1].subMenu->items.size(), 1u);
    EXPECT_EQ(items[1].subMenu->items[0].command, cmAsciiTable);
    EXPECT_TRUE(items[2].isSeparator());
}

TEST_F(MenuCompilerTest, PopupWithEmptyCaptionIsLeftOut) {
    Compiled c(Bar("POPUP \"\" BEGIN MENUITEM \"a\", IDQUIT END\nMENUITEM \"b\", IDCALC\n"));
    // The body goes with its popup. If only the heading were dropped, the IDQUIT item would land
    // in the bar and there would be two items.
    ASSERT_EQ(c.Bar().size(), 1u);
    EXPECT_EQ(c.Bar()[0].command, cmCalculator);
}

TEST_F(MenuCompilerTest, EmptyPopupIsKept) {
    Compiled c(Bar("POPUP \"Vide\" BEGIN END\n"));
    ASSERT_EQ(c.Bar().size(), 1u);
    // An empty popup still owns a submenu, just one without items, so code that walks the menu
    // must allow for an empty list.
    ASSERT_TRUE(c.Bar()[0].subMenu);
    EXPECT_TRUE(c.Bar()[0].subMenu->items.empty());
}

TEST_F(MenuCompilerTest, BuiltInKeywordsAppendTheirChains) {
    Compiled c(Bar("MENUF\nMENUEDIT\nMENUW\nMENUE\nVELSETUP\n"));
    // Five keywords give six items, since a keyword may stand for a chain of more than one.
    // Repeating a menu is allowed: nothing removes the second ~F~ichier or ~E~dition.
    const Texts expected = {"~F~ichier",    "~F~ichier", "~E~dition",
                            "~F~en\x88tre", "~E~dition", "~C~onfig"};
    Texts captions;
    for (const MenuItem& item : c.Bar()) captions.push_back(item.caption);
    EXPECT_EQ(captions, expected);
}

TEST_F(MenuCompilerTest, ItemsOfDisabledCommandsAreBuiltDisabled) {
    testing::RecordingHost host;
    // The disabled commands have to be known to the host before compilation, because the flag is
    // stored in each item as it is built. That is why this test makes its own host instead of
    // using Compiled.
    host.disabled = {cmEdSave, cmQuit};
    testing::RecordingReporter reporter;
    MenuTables tables;
    CompileMenuText(Bar("MENUITEM \"q\", IDQUIT\nMENUITEM \"u\", USER\nMENUF\n"), host, reporter,
                    tables);
    const auto& bar = host.installed.at(0)->menu->items;
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_TRUE(bar[0].disabled);
    EXPECT_FALSE(bar[1].disabled);
    // The flag also reaches the items inside a built-in chain, not just those written in the file.
    const auto& file = bar[2].subMenu->items;
    EXPECT_TRUE(file[2].disabled);  // ~S~auve fichier
    EXPECT_FALSE(file[0].disabled);
}

TEST_F(MenuCompilerTest, CommandBlocks) {
    Compiled c(
        "RUN BEGIN AFTER\n"
        "   dir /w   \n"
        "\n"
        "}\n"
        "echo END of it\n"
        "  end  \n"
        "SHOW {\n"
        "type x\n"
        "END\n");
    ASSERT_EQ(c.tables.definitions.Size(), 2u);
    const auto* run = dynamic_cast<const CommandBlock*>(&c.tables.definitions[0]);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Name(), "RUN");
    // Lines lose the blanks at both ends and an empty line stays as an empty string. Neither a
    // lone "}" nor an END inside a longer line closes this block; only a line that is END by
    // itself does, in upper or lower case.
    EXPECT_EQ(run->lines, (Texts{"dir /w", "", "}", "echo END of it"}));
    // The words after BEGIN are read once the block is done: AFTER names it.
    const auto* show = dynamic_cast<const CommandBlock*>(&c.tables.definitions[1]);
    ASSERT_NE(show, nullptr);
    // SHOW is read after AFTER and before the next BEGIN, and the last name read wins.
    EXPECT_EQ(show->Name(), "SHOW");
    EXPECT_EQ(show->lines, (Texts{"type x"}));
}

TEST_F(MenuCompilerTest, WordsAfterBeginBecomeThePendingName) {
    Compiled c("RUN BEGIN AFTER\nx\nEND\nBEGIN\ny\nEND\n");
    ASSERT_EQ(c.tables.definitions.Size(), 2u);
    // The second BEGIN has no name of its own, so it takes the word left over from the line that
    // opened RUN.
    EXPECT_EQ(c.tables.definitions[1].Name(), "AFTER");
}

TEST_F(MenuCompilerTest, CommandBlockLinesAreNeverCut) {
    // 405 characters, far beyond the 31 kept of a caption: a shortened command would be a
    // different command.
    const std::string line = "echo " + std::string(400, 'x');
    Compiled c("RUN BEGIN\n" + line + "\nEND\n");
    const auto& run = dynamic_cast<const CommandBlock&>(c.tables.definitions[0]);
    EXPECT_EQ(run.lines, Texts{line});
}

// An unclosed block is an error, told where it opened; it keeps its lines.
TEST_F(MenuCompilerTest, BlockWithoutEndKeepsItsLastLine) {
    // The same block with and without a final line break: the last line must survive in both.
    for (const char* text : {"\nRUN BEGIN\none\ntwo\n", "\nRUN BEGIN\none\ntwo"}) {
        Compiled c(text);
        const auto& run = dynamic_cast<const CommandBlock&>(c.tables.definitions[0]);
        EXPECT_EQ(run.lines, (Texts{"one", "two"})) << text;
        ASSERT_EQ(c.reporter.boxes.size(), 1u);
        EXPECT_EQ(c.reporter.diagnostics[0].severity, DiagnosticSeverity::Error);
        EXPECT_EQ(c.reporter.diagnostics[0].where.line, 2);
    }
    // Even with nothing after BEGIN there is a definition, with no lines in it.
    Compiled atEnd("RUN BEGIN");
    EXPECT_TRUE(dynamic_cast<const CommandBlock&>(atEnd.tables.definitions[0]).lines.empty());
}

TEST_F(MenuCompilerTest, FirstUserIdentifierGets2000AfterBuiltIns) {
    Compiled c(Bar("MENUITEM \"a\", IDQUIT\nMENUITEM \"b\", IDCALC\nMENUITEM \"c\", MINE\n"));
    EXPECT_EQ(c.Bar()[2].command, 2000);
    EXPECT_EQ(c.Bar()[2].helpContext, 2000);
}

TEST_F(MenuCompilerTest, UserNumbersStopBeforeTheShellsOwnCommands) {
    std::string entries;
    // User numbers run from 2000 to cmLastUserCommand. With 6999 of them the last is 8998, so two
    // of these 7001 items find no number.
    for (int i = 0; i < 7001; ++i) entries += "MENUITEM \"x\", U" + std::to_string(i) + "\n";
    Compiled c(Bar(entries));
    EXPECT_EQ(c.tables.commands.Size(), 6999u);
    ASSERT_EQ(c.Bar().size(), 6999u);
    EXPECT_EQ(c.Bar().back().command, cmLastUserCommand);
    EXPECT_TRUE(c.reporter.boxes.empty());
    // Each item without a number gets its own warning, and running out raises no box.
    EXPECT_EQ(CountWarnings(c, "user items: MENUITEM \"x\" is left out"), 2);
}

// A faulty text with the boxes it raises and what still survives: the compiler goes on after an
// error, so both sides are checked. In the box texts the expected word follows the line number
// directly.
struct ErrorCase {
    const char* name;
    std::string text;
    Texts boxes;
    Texts barCaptions;  // of the first installed bar
    std::size_t menus;  // MenuDefinitions in the list
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuCompilerErrors : public MenuCompilerTest,
                           public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(MenuCompilerErrors, BoxesAndWhatIsKept) {
    Compiled c(GetParam().text);
    EXPECT_EQ(c.reporter.Texts(), GetParam().boxes);
    for (const auto& box : c.reporter.boxes) EXPECT_EQ(box.flags, 0x0401);
    std::size_t menus = 0;
    for (std::size_t i = 0; i < c.tables.definitions.Size(); ++i) {
        // The list holds command blocks as well as menus, so the cast picks out the menus and each
        // hit adds one.
        menus += dynamic_cast<const MenuDefinition*>(&c.tables.definitions[i]) != nullptr;
    }
    EXPECT_EQ(menus, GetParam().menus);
    Texts captions;
    // Some cases install no menu, and then there is no bar to read; they expect an empty list of
    // captions.
    if (!c.host.installed.empty()) {
        for (const MenuItem& item : c.Bar()) captions.push_back(item.caption);
    }
    EXPECT_EQ(captions, GetParam().barCaptions);
}

INSTANTIATE_TEST_SUITE_P(
    Compiler, MenuCompilerErrors,
    ::testing::Values(
        ErrorCase{"NumberInsteadOfIdentifier",
                  "M MENU BEGIN\nMENUITEM \"a\", IDQUIT\nMENUITEM \"b\", 12\nMENUITEM \"c\", "
                  "IDCALC\nEND\n",
                  {"Ligne 3IDENTIFIER attendu"},
                  {"a", "c"},
                  1},
        ErrorCase{"MenuWithoutBegin", "M MENU\nEND\n", {"Ligne 2BEGIN attendu"}, {}, 0},
        ErrorCase{"MenuWithoutBeginAtEndOfFile", "\nM MENU\n", {"Ligne 2BEGIN attendu"}, {}, 0},
        ErrorCase{"MenuWithoutEnd",
                  "M MENU BEGIN\nMENUITEM \"a\", IDQUIT\n",
                  {"Ligne 2END attendu"},
                  {"a"},
                  1},
        ErrorCase{"PopupWithoutEndAtEndOfFile",
                  "M MENU BEGIN\nMENUITEM \"a\", IDQUIT\nPOPUP \"P\"\nBEGIN\nMENUITEM \"b\", "
                  "IDCALC\n",
                  {"Ligne 5END attendu"},  // the menu's: one box for every unclosed block
                  {"a"},
                  1},
        ErrorCase{"PopupWithoutCaption",
                  "M MENU BEGIN\nPOPUP IDX\nMENUITEM \"a\", IDQUIT\nEND\n",
                  {"Ligne 2LITERAL attendu"},
                  {"a"},
                  1},
        ErrorCase{"PopupCommaBeforeBegin",
                  // The dropped popup's items land in the bar; its END ends the bar.
                  "M MENU BEGIN\nPOPUP \"P\", BEGIN\nMENUITEM \"a\", IDQUIT\nEND\n"
                  "MENUITEM \"b\", IDCALC\nEND\n",
                  {"Ligne 2BEGIN attendu"},
                  {"a"},
                  1},
        ErrorCase{"PopupWithoutEndTakesTheMenusEnd",
                  "M MENU BEGIN\nPOPUP \"P\" BEGIN\nMENUITEM \"a\", IDQUIT\nEND\n"
                  "STRINGTABLE\nBEGIN\nEND\n",
                  {"Ligne 5END attendu"},
                  {"P"},
                  1},
        ErrorCase{"MenuInsideAMenu",
                  "M MENU BEGIN\nMENUITEM \"a\", IDQUIT\nN MENU BEGIN\nMENUITEM \"b\", "
                  "IDCALC\nEND\n",
                  {"Ligne 3END attendu"},
                  {"a"},
                  2},
        ErrorCase{"MenuItemAtEndOfFile",
                  "M MENU BEGIN\nMENUITEM\n",
                  {"Ligne 2LITERAL attendu", "Ligne 2END attendu"},
                  {},
                  1},
        ErrorCase{"ErrorLineCountsBlockLines",
                  "RUN BEGIN\none\ntwo\nEND\nM MENU END\n",
                  {"Ligne 5BEGIN attendu"},
                  {},
                  0},
        ErrorCase{"NoMenuAtAll", "RUN BEGIN\nEND\nlonely words 12 , END\n", {}, {}, 0}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// What an unclosed POPUP or MENU let in is compiled as the file level
// would: the string table, the next menu, a block and its name.
TEST_F(MenuCompilerTest, AnUnclosedBodyIsToldWhereItOpenedAndWhatFollowsIsKept) {
    Compiled c(
        "\nM MENU BEGIN\nMENUITEM \"a\", IDQUIT\n  POPUP \"P\" BEGIN\nMENUITEM \"b\", RUN\n"
        "RUN BEGIN\necho %1\nEND\nSTRINGTABLE\nBEGIN\nEND\n");
    std::vector<int32_t> lines;
    for (const MenuDiagnostic& d : c.reporter.diagnostics)
        if (d.severity == DiagnosticSeverity::Error) lines.push_back(d.where.line);
    EXPECT_EQ(lines, (std::vector<int32_t>{4})) << c.reporter.Warnings().size();
    EXPECT_NE(c.reporter.diagnostics[0].message.find("POPUP \"P\" opened here has no END before "
                                                     "\"BEGIN\" on line 6"),
              std::string::npos)
        << c.reporter.diagnostics[0].message;
    EXPECT_TRUE(c.reporter.Warnings().empty()) << c.reporter.Warnings().front();
    // The popup is kept because another word cut it off. One that runs into the end of the text is
    // dropped, as PopupWithoutEndAtEndOfFile shows.
    ASSERT_EQ(c.Bar().size(), 2u);
    EXPECT_EQ(c.Bar()[1].subMenu->items.at(0).caption, "b");
    EXPECT_EQ(c.host.stringTables, 1);
    const auto* run = dynamic_cast<const CommandBlock*>(&c.tables.definitions[1]);
    ASSERT_NE(run, nullptr);
    // RUN was read while the popup was still open. It is carried over as the pending name, or the
    // block would have none and the item "b" would lead nowhere.
    EXPECT_EQ(run->Name(), "RUN");
    EXPECT_EQ(run->lines, (Texts{"echo %1"}));
}

TEST_F(MenuCompilerTest, PopupsNestedTooDeepAreLeftOut) {
    std::string text = "M MENU BEGIN\n";
    const int depth = 50000;
    for (int i = 0; i < depth; ++i) text += "POPUP \"p\" BEGIN MENUITEM \"x\", IDCALC\n";
    // Each popup has its END here, so the compiler must pair them off inside the part it leaves
    // out. Were it to lose count, "q" would not end up in the bar.
    for (int i = 0; i < depth; ++i) text += "END\n";
    text += "MENUITEM \"q\", IDQUIT\nEND\n";
    Compiled c(text);
    EXPECT_TRUE(c.reporter.boxes.empty());
    ASSERT_EQ(c.Bar().size(), 2u);
    EXPECT_EQ(c.Bar()[1].command, cmQuit);
    const MenuItem* popup = &c.Bar()[0];
    int levels = 1;
    // Each kept level holds the item "x" and the next popup, which makes two. The deepest has lost
    // its popup and holds one item, which ends the loop.
    while (popup->subMenu->items.size() == 2) {
        EXPECT_EQ(popup->subMenu->items[0].command, cmCalculator);
        popup = &popup->subMenu->items[1];
        ++levels;
    }
    EXPECT_EQ(levels, 32);
    EXPECT_EQ(CountWarnings(c, "3:1: POPUP nested more than 32 deep is left out"), 0);
    EXPECT_EQ(CountWarnings(c, "34:7: POPUP nested more than 32 deep is left out"), 1);
    EXPECT_EQ(CountWarnings(c, "nested more than"), 1);
    ASSERT_EQ(popup->subMenu->items.size(), 1u);  // its nested popup is gone
    EXPECT_EQ(popup->subMenu->items[0].command, cmCalculator);
}

// A hostile file: popups opened 100,000 deep and never closed. One box for
// the menu, the items before the popups kept, no stack used per level.
TEST_F(MenuCompilerTest, UnclosedPopupsNestedDeepGiveOneBox) {
    std::string text = "M MENU BEGIN\nMENUITEM \"a\", IDQUIT\n";
    for (int i = 0; i < 100000; ++i) text += "POPUP \"p\" BEGIN\n";
    Compiled c(text);
    EXPECT_EQ(c.reporter.Texts(), Texts{"Ligne 100002END attendu"});
    ASSERT_EQ(c.Bar().size(), 1u);
    EXPECT_EQ(c.Bar()[0].command, cmQuit);
}

TEST_F(MenuCompilerTest, StringTableGoesToTheHost) {
    Compiled c("STRINGTABLE BEGIN\nRUN \"Lance\"\nEND\n" + Bar("MENUITEM \"a\", RUN\n"));
    EXPECT_EQ(c.host.stringTables, 1);
    // The one definition is the menu: the string table goes to the host and leaves nothing in the
    // list.
    EXPECT_EQ(c.tables.definitions.Size(), 1u);
    EXPECT_TRUE(c.reporter.boxes.empty());
}

TEST_F(MenuCompilerTest, TopLevelResourceKeywordsMeanNothing) {
    // IDRUN is the only word before BEGIN that is not a keyword, so it is still the pending name
    // when the ACCELERATORS body opens. That body is then stored as an ordinary command block,
    // with its line unparsed.
    Compiled c(
        "#define IDRUN 12\nDIALOG PARAMETER FILEPARAM FILEDIALOG\n"
        "ACCELERATORS\nBEGIN\n\"^A\", IDRUN\nEND\n" +
        Bar("MENUITEM \"a\", IDRUN\n"));
    EXPECT_TRUE(c.reporter.boxes.empty());
    ASSERT_EQ(c.tables.definitions.Size(), 2u);
    const auto& accelerators = dynamic_cast<const CommandBlock&>(c.tables.definitions[0]);
    EXPECT_EQ(accelerators.Name(), "IDRUN");  // keywords are no names
    EXPECT_EQ(accelerators.lines, Texts{"\"^A\", IDRUN"});
}

TEST_F(MenuCompilerTest, FileIsReadAsUtf8OrAsCp437) {
    const std::string fixtures = VX_SOURCE_DIR "/tests/menulang/fixtures/";
    for (const char* file : {"utf8.mnu", "cp437.mnu"}) {
        testing::RecordingHost host;
        testing::RecordingReporter reporter;
        MenuTables tables;
        ASSERT_EQ(CompileMenuFile(HostPath(fixtures + file), host, reporter, tables), 0) << file;
        ASSERT_EQ(host.installed.size(), 1u) << file;
        // Both files must give the same byte, 0x82, which is é in CP437: texts are kept in that
        // encoding whatever the file used.
        EXPECT_EQ(host.installed[0]->menu->items.at(0).caption, "~E~t\x82") << file;
        EXPECT_TRUE(reporter.boxes.empty());
    }
}

// UTF-8 menus: the byte-order mark goes, characters CP437 lacks are shown in
// their nearest form (a ♪ as '?', never a line break), and a block line
// holding one refuses its block, naming the line and the character.
TEST_F(MenuCompilerTest, Utf8TextCp437LacksIsShownButNeverRun) {
    const testing::Compiled c(DecodeMenuFile(
        "\xEF\xBB\xBFIDRUN BEGIN\n"
        "echo caf\xC3\xA9\n"
        "rm -f *\xE2\x82\xAC.bak\n"
        "ls l\xE2\x80\x99x\n"
        "END\n"
        "IDOK2 BEGIN\necho caf\xC3\xA9\nEND\n"
        "M MENU BEGIN MENUITEM \"Note \xE2\x99\xAA ici \xE2\x82\xAC\", IDRUN END\n"));
    ASSERT_EQ(c.tables.definitions.Size(), 3u);
    const auto* block =
        dynamic_cast<const CommandBlock*>(c.tables.definitions.FindDefinition("IDRUN"));
    ASSERT_NE(block, nullptr) << "the mark glued to the first name";
    ASSERT_TRUE(block->refusedLine);
    EXPECT_EQ(*block->refusedLine, (UnrunnableBlockLine{3, U'\u20AC'}));
    const auto* clean =
        dynamic_cast<const CommandBlock*>(c.tables.definitions.FindDefinition("IDOK2"));
    ASSERT_NE(clean, nullptr);
    EXPECT_FALSE(clean->refusedLine);
    EXPECT_EQ(clean->lines, std::vector<std::string>{"echo caf\x82"});
    ASSERT_EQ(c.Bar().size(), 1u);
    // In CP437 the note sign shares code 13 with the carriage return, so converting it to that
    // byte would break the line; it becomes "?" instead. The euro sign is spelled out as three
    // letters.
    EXPECT_EQ(c.Bar()[0].caption, "Note ? ici EUR");
    EXPECT_TRUE(c.reporter.boxes.empty());
}

// A CP437 file is read as bytes: nothing in it is a character CP437 lacks.
TEST_F(MenuCompilerTest, Cp437BlocksAreNeverRefused) {
    // A lone 0x82 is not valid UTF-8, so the text is taken as CP437, and both bytes reach the
    // block unchanged.
    const testing::Compiled c(DecodeMenuFile("IDRUN BEGIN\necho \x0E\x82\nEND\n"));
    const auto* block =
        dynamic_cast<const CommandBlock*>(c.tables.definitions.FindDefinition("IDRUN"));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->refusedLine);
    EXPECT_EQ(block->lines, std::vector<std::string>{"echo \x0E\x82"});
}

TEST_F(MenuCompilerTest, MissingFileIsRefused) {
    testing::RecordingHost host;
    testing::RecordingReporter reporter;
    MenuTables tables;
    // The result is an errno value, with 0 for success, and on failure the host is left untouched.
    EXPECT_EQ(CompileMenuFile(HostPath(VX_SOURCE_DIR "/tests/menulang/fixtures/none.mnu"), host,
                              reporter, tables),
              ENOENT);
    EXPECT_TRUE(host.installed.empty());
}

// What is not a regular file, or is larger than a menu may be, is refused
// before anything is read or allocated.
TEST_F(MenuCompilerTest, FilesThatAreNoMenuAreRefused) {
    const testing::TempDir dir;
    const std::string fifo = dir / "fifo.mnu";
    // An ordinary blocking open of this FIFO would wait for a writer that never comes, so the test
    // would hang rather than fail if the file's kind were not checked in time.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.Write("big.mnu", "");
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_EQ(truncate(big.c_str(), off_t(kMenuFileMax) + 1), 0);  // sparse: no disk used
    const struct {
        std::string path;
        int error;
    } cases[] = {{fifo, EINVAL}, {dir.path(), EISDIR}, {"/dev/zero", EINVAL}, {big, EFBIG}};
    // A directory has its own error, EISDIR; the FIFO and the device share EINVAL. Reading
    // /dev/zero to its end would never finish, so its kind has to be what refuses it.
    for (const auto& c : cases) EXPECT_EQ(ReadMenuFile(HostPath(c.path)).error, c.error) << c.path;
}

}  // namespace
}  // namespace vx
