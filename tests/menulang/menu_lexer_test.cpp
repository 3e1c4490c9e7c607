/*
 * Runs short in-memory texts through the menu lexer and compares the tokens, texts, line counts,
 * error boxes and warnings it gives with expected values. The table-driven cases go through
 * LexAll, which builds a lexer over a source and a recording reporter and collects tokens up to
 * the end of file. The separate tests build the same objects by hand because they look between
 * calls, at the line counter, at raw lines or at what the reporter recorded. Reading position
 * lives in a MenuLexerState outside the lexer, so each test starts from a new state unless it
 * checks what carries over from one lexer to the next.
 */
#include "menulang/menu_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_test_support.h"

namespace vx {
namespace {

using T = MenuToken;

// Pairs a token with its text, so a case fails when either the kind or the spelling is wrong: a
// quoted 12 and a bare 12A differ in both.
struct Lexed {
    MenuToken token;
    std::string text;
    bool operator==(const Lexed&) const = default;
};

// Lets a failed comparison print readable entries: token number 5 with text FOO would appear as
// 5:'FOO'. The quotes make an empty text or a trailing blank visible.
std::ostream& operator<<(std::ostream& out, const Lexed& lexed) {
    return out << int(lexed.token) << ":'" << lexed.text << "'";
}

// Every token up to the first end of file, which is checked to repeat.
std::vector<Lexed> LexAll(const std::string& text) {
    MenuLexerState state;
    MenuSource source(text);
    testing::RecordingReporter reporter;
    MenuLexer lexer(state, source, reporter);
    std::vector<Lexed> tokens;
    // The bound turns a lexer that stops advancing into a failed test instead of a hang. A text
    // that gives 1000 tokens or more would also end at the failure below, so cases must stay
    // shorter.
    for (int guard = 0; guard < 1000; ++guard) {
        const MenuToken token = lexer.NextToken();
        if (token == T::EndOfFile) {
            EXPECT_EQ(lexer.NextToken(), T::EndOfFile);
            EXPECT_EQ(lexer.NextToken(), T::EndOfFile);
            return tokens;
        }
        // The text is fetched before the next NextToken call moves the lexer on. A separator is
        // asked for the rest of its line instead, which also keeps its caption from coming back as
        // a token: after SEPARATOR "Files" the next token is the X of the following line.
        tokens.push_back({token, token == T::Separator ? lexer.RestOfLine() : lexer.TokenText()});
    }
    ADD_FAILURE() << "no end of file";
    return tokens;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct LexCase {
    const char* name;
    std::string text;
    std::vector<Lexed> tokens;  // a separator's entry holds its rest of line
};

// Without this, the test library would describe a failing parameter by its raw bytes.
void PrintTo(const LexCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuLexerCases : public ::testing::TestWithParam<LexCase> {};

TEST_P(MenuLexerCases, Tokens) {
    EXPECT_EQ(LexAll(GetParam().text), GetParam().tokens);
}

const std::string k100(100, 'W');

// Several rows sit on a limit. Decimal literals stop at 2147483647, and 2147483648 is a plain
// word; hexadecimal ones stop at $FFFFFFFF. In LineIsCutAt255, 250 blanks leave room for five
// letters, so ABCDE survives and FGHIJ is lost, while NEXT is still read from its own line. An
// unclosed quote gives a word rather than a literal, which is why "menu without its closing quote
// becomes the keyword.
INSTANTIATE_TEST_SUITE_P(
    Lexer, MenuLexerCases,
    ::testing::Values(
        LexCase{"EmptyFile", "", {}},
        LexCase{"BlankLinesGiveNoToken", "  \n\n\t \nFOO   \n   \n", {{T::Identifier, "FOO"}}},
        LexCase{"CrLfLines", "FOO\r\nBAR\r\n", {{T::Identifier, "FOO"}, {T::Identifier, "BAR"}}},
        LexCase{"CommentLineThenNextLineIsRead",
                "* a comment, \"quoted\"\nFOO\n",
                {{T::Comment, ""}, {T::Identifier, "FOO"}}},
        LexCase{"CommentOnLastLine", "FOO\n*last", {{T::Identifier, "FOO"}, {T::Comment, ""}}},
        LexCase{"TwoCommentLines",
                "*a\n*b\nX",
                {{T::Comment, ""}, {T::Comment, ""}, {T::Identifier, "X"}}},
        LexCase{"StarInsideALineIsText", "A *B", {{T::Identifier, "A"}, {T::Identifier, "*B"}}},
        LexCase{"IndentedStarIsNoComment", "  *B", {{T::Identifier, "*B"}}},
        LexCase{"Numbers",
                "12 -3 $1F 12345 +7 2147483647 -2147483648 $FFFFFFFF",
                {{T::Literal, "12"},
                 {T::Literal, "-3"},
                 {T::Literal, "$1F"},
                 {T::Literal, "12345"},
                 {T::Literal, "+7"},
                 {T::Literal, "2147483647"},
                 {T::Literal, "-2147483648"},
                 {T::Literal, "$FFFFFFFF"}}},
        LexCase{"NotNumbers",
                "12A 2147483648 99999999999 $ - $G1 $100000000",
                {{T::Identifier, "12A"},
                 {T::Identifier, "2147483648"},
                 {T::Identifier, "99999999999"},
                 {T::Identifier, "$"},
                 {T::Identifier, "-"},
                 {T::Identifier, "$G1"},
                 {T::Identifier, "$100000000"}}},
        LexCase{"KeywordsIgnoreCaseAndKeepTheirText",
                "Menu menu { } BEGINS begin End MENUS",
                {{T::Menu, "Menu"},
                 {T::Menu, "menu"},
                 {T::Begin, "{"},
                 {T::End, "}"},
                 {T::Identifier, "BEGINS"},
                 {T::Begin, "begin"},
                 {T::End, "End"},
                 {T::Identifier, "MENUS"}}},
        LexCase{"EveryKeyword",
                "popup menuitem menuedit menuf menue menuw velsetup #define accelerators dialog "
                "parameter fileparam filedialog stringtable",
                {{T::Popup, "popup"},
                 {T::MenuItem, "menuitem"},
                 {T::MenuEdit, "menuedit"},
                 {T::MenuF, "menuf"},
                 {T::MenuE, "menue"},
                 {T::MenuW, "menuw"},
                 {T::VelSetup, "velsetup"},
                 {T::Define, "#define"},
                 {T::Accelerators, "accelerators"},
                 {T::Dialog, "dialog"},
                 {T::Parameter, "parameter"},
                 {T::FileParam, "fileparam"},
                 {T::FileDialog, "filedialog"},
                 {T::StringTable, "stringtable"}}},
        LexCase{"QuotedTextDropsCommas", "\"a, b\"", {{T::Literal, "a b"}}},
        LexCase{"EmptyQuotes", "\"\"", {{T::Literal, ""}}},
        LexCase{"QuotedNumberIsLiteral", "\"12\"", {{T::Literal, "12"}}},
        LexCase{"CaptionCommaIdentifier",
                "\"~O~uvre\",IDOPEN",
                {{T::Literal, "~O~uvre"}, {T::Comma, ""}, {T::Identifier, "IDOPEN"}}},
        LexCase{"TextBeforeTheQuoteJoinsTheLiteral",
                "ab\"c d\"ef",
                {{T::Literal, "abc d"}, {T::Identifier, "ef"}}},
        LexCase{"CommaInsideAWordIsDropped",
                "ab,cd ,ef",
                {{T::Identifier, "abcd"}, {T::Comma, ""}, {T::Identifier, "ef"}}},
        LexCase{"UnterminatedQuoteEndsAtLineEnd",
                "\"abc def\nNEXT",
                {{T::Identifier, "abc def"}, {T::Identifier, "NEXT"}}},
        LexCase{"UnterminatedQuoteCanBeAKeyword", "\"menu", {{T::Menu, "menu"}}},
        LexCase{"LongWordIsSplitAt80",
                k100,
                {{T::Identifier, std::string(80, 'W')}, {T::Identifier, std::string(20, 'W')}}},
        LexCase{"LineIsCutAt255",
                std::string(250, ' ') + "ABCDEFGHIJ\nNEXT",
                {{T::Identifier, "ABCDE"}, {T::Identifier, "NEXT"}}},
        LexCase{"SeparatorAlone", "SEPARATOR\nX", {{T::Separator, "\xC4"}, {T::Identifier, "X"}}},
        LexCase{"SeparatorBlanksOnly", "separator   ", {{T::Separator, "\xC4"}}},
        LexCase{"SeparatorTabOnly", "SEPARATOR\t", {{T::Separator, "\xC4"}}},
        LexCase{"SeparatorWithCaption",
                "MENUITEM SEPARATOR \"Files\"\nX",
                {{T::MenuItem, "MENUITEM"}, {T::Separator, "Files"}, {T::Identifier, "X"}}},
        LexCase{
            "SeparatorKeepsCommasAndBlanks", "SEPARATOR \"A, B\" C", {{T::Separator, "A, B C"}}}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

TEST(MenuLexer, CountsEveryLineRead) {
    MenuLexerState state;
    MenuSource source("\n\nFOO\n* c\nBAR BAZ\n");
    testing::RecordingReporter reporter;
    MenuLexer lexer(state, source, reporter);
    EXPECT_EQ(lexer.NextToken(), T::Identifier);
    // Two blank lines precede FOO, and they count although they give no token.
    EXPECT_EQ(lexer.LineCounter(), 3);
    EXPECT_EQ(lexer.NextToken(), T::Comment);
    EXPECT_EQ(lexer.LineCounter(), 5);  // the comment read the line after it
    EXPECT_EQ(lexer.NextToken(), T::Identifier);
    EXPECT_EQ(lexer.NextToken(), T::Identifier);
    // BAZ comes from the line already read, so the counter stays put.
    EXPECT_EQ(lexer.LineCounter(), 5);
    EXPECT_EQ(lexer.NextToken(), T::EndOfFile);
}

TEST(MenuLexer, RawLinesShareThePositionAndTheCounter) {
    MenuLexerState state;
    const std::string longLine(400, 'x');
    MenuSource source("BEGIN AFTER\n" + longLine + "\nNEXT\n");
    testing::RecordingReporter reporter;
    MenuLexer lexer(state, source, reporter);
    EXPECT_EQ(lexer.NextToken(), T::Begin);
    EXPECT_EQ(lexer.ReadRawLine(), longLine);  // raw lines are never cut
    EXPECT_EQ(lexer.LineCounter(), 2);
    EXPECT_EQ(lexer.NextToken(), T::Identifier);
    EXPECT_EQ(lexer.TokenText(), "AFTER");
    EXPECT_EQ(lexer.NextToken(), T::Identifier);
    EXPECT_EQ(lexer.TokenText(), "NEXT");
    EXPECT_EQ(lexer.LineCounter(), 3);
}

TEST(MenuLexer, ZeroLineCounterStartsAfresh) {
    MenuLexerState state;
    testing::RecordingReporter reporter;
    MenuSource first("ONE TWO");
    MenuLexer(state, first, reporter).NextToken();
    // Zero marks the state as new for the next lexer, so it has to be set before that lexer reads.
    state.lineCounter = 0;
    MenuSource second("THREE");
    MenuLexer lexer(state, second, reporter);
    EXPECT_EQ(lexer.NextToken(), T::Identifier);
    EXPECT_EQ(lexer.TokenText(), "THREE");  // TWO of the old line is gone
}

TEST(MenuLexer, ErrorBoxNamesTheLineAndWhatWasExpected) {
    testing::ScopedCatalogue messages;
    struct Case {
        MenuToken expected;
        const char* text;
    };
    const Case cases[] = {{T::Begin, "Ligne 7BEGIN attendu"},
                          {T::End, "Ligne 7END attendu"},
                          {T::Literal, "Ligne 7LITERAL attendu"},
                          {T::Identifier, "Ligne 7IDENTIFIER attendu"}};
    for (const Case& c : cases) {
        MenuLexerState state;
        MenuSource source("\n\n\n\n\n\nX\n");
        testing::RecordingReporter reporter;
        MenuLexer lexer(state, source, reporter);
        lexer.NextToken();
        lexer.ReportSyntaxError(c.expected, lexer.TokenPosition(), "message");
        // Stops the test here if no box was recorded, since the checks below index the first one.
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].text, c.text);
        EXPECT_EQ(reporter.boxes[0].line, 7);
        EXPECT_EQ(reporter.boxes[0].flags, 0x0401);
    }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// What the lexer drops without an error is still said, where it stands.
TEST(MenuLexer, WarnsOfDroppedCommasAndQuotesThatDoNotClose) {
    // Expected warnings are written line:column: message, with columns counted from 1. In the
    // 90-character case the quote stands at column 2 and the first 80 characters fill columns 3 to
    // 82, so the remaining ten start a word at column 83. The final quote then opens a new quoted
    // text that the line does not close, hence the second warning, placed at the start of that
    // word.
    struct Case {
        std::string text;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"\"a, b\"", {"1:3: comma dropped from \"a b\": a quoted text cannot hold a comma"}},
        {"  \"open\n", {"1:3: no closing quote on this line: \"open\" is read as a word"}},
        {"\n \"" + std::string(90, 'x') + "\"",
         {"2:2: quoted text longer than 80 characters: the rest is read as more words",
          "2:83: no closing quote on this line: \"" + std::string(10, 'x') +
              "\" is read as a word"}},
        {"a,b \"c\" ,", {}},  // commas between tokens are no loss
    };
    for (const Case& c : cases) {
        MenuLexerState state;
        MenuSource source(c.text);
        testing::RecordingReporter reporter;
        MenuLexer lexer(state, source, reporter);
        // Warnings are reported while tokens are read, so the whole text is consumed before they
        // are compared.
        while (lexer.NextToken() != MenuToken::EndOfFile) {
        }
        EXPECT_EQ(reporter.Warnings(), c.warnings) << c.text;
        // The reporter makes boxes from errors only, so an empty list shows that these losses were
        // reported as nothing worse than warnings.
        EXPECT_TRUE(reporter.boxes.empty());
    }
}

}  // namespace
}  // namespace vx
