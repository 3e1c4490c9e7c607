// The help compiler: what it refuses, how it numbers topics, and round trips
// through the reader and --dump's text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "help/help_compiler.h"
#include "help/help_document.h"
#include "help/help_dump.h"
#include "help/help_page.h"
#include "platform/cp437.h"

namespace vx {
namespace {

// Compiles short help sources held in strings and checks either the diagnostics or the file that
// comes out. A good result's bytes are opened again with HelpDocument, then examined through the
// topic index, through a loaded page, or as the dump's text. The error tests rely on a failed
// compilation leaving bytes empty and giving each error with its line, counted from 1. Topics
// without a number get one by kind, which is why some tests load a lone unnumbered topic as
// context 1.
std::string Repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

// Reads the bytes back before dumping them, so a file that the dump finds damaged fails here too.
// The text is converted from CP437 because the expected strings in these tests are UTF-8.
std::string Dump(const std::string& bytes) {
    const HelpDocument document = HelpDocument::FromBytes(bytes);
    const HelpDump dump = DumpHelpFile(document);
    EXPECT_FALSE(dump.damaged);
    return Cp437ToUtf8(dump.text);
}

const MenuItemNumbers kMenu = {{"IDLISTE", {2000}}, {"IDBONJOUR", {2003, 2004}}};

TEST(HelpCompiler, RefusesWhatTheLayoutCannotHoldWithTheLine) {
    const struct {
        const char* what;
        std::string source;
        int line;
        std::string message;
    } cases[] = {
        {"a link offset above 32767",
         ".topic A\n" + Repeated(std::string(99, 'x'), 400) + "{lien:A}\n", 402,
         "this link starts at character 40001 of its topic: links must start within the first "
         "32767 (split the topic)"},
        {"a paragraph above 65535 bytes", ".topic A\n" + Repeated(std::string(99, 'x'), 700), 2,
         "paragraph of 70000 bytes: a paragraph holds at most 65535 (end it with a blank line)"},
        {"a context above 65535", ".topic A = 70000\n", 1,
         "context 70000 lies above 65534, the last one a help file's index holds"},
        {"context 65535, which no index can hold", ".popup A = 65535\n", 1,
         "context 65535 lies above 65534, the last one a help file's index holds"},
        {"a link to an undefined topic", ".topic A\nVoir {ailleurs:Nulle}.\n", 2,
         "link to an undefined topic: NULLE"},
        {"a link to a number no topic has", ".topic A = 3\nVoir {ailleurs:4}.\n", 2,
         "link to an undefined topic: 4"},
        {"a character CP437 lacks in a command topic", ".command C\necho 5 €\n", 2,
         "the command line holds U+20AC, a character code page 437 lacks: it is used as "
         "written, so it cannot be changed to a near form"},
        {"a control code's glyph in a command topic", ".command C\necho ♪\n", 2,
         "the command line holds U+266A, a character code page 437 lacks: it is used as "
         "written, so it cannot be changed to a near form"},
        {"a character CP437 lacks in a file link", ".file F\nAIDE€.HLP\n", 2,
         "the file name holds U+20AC, a character code page 437 lacks: it is used as written, "
         "so it cannot be changed to a near form"},
        {"a command line the width would cut", ".command C\n" + std::string(256, 'e') + "\n", 2,
         "a command line of 256 characters would be cut into two: at most 255"},
        {"a file link of two lines", ".file F\nA.HLP\nB.HLP\n", 3,
         "a file-link topic names one file, on one line"},
        {"a file link without a file", ".file F\n\n.topic A\n", 1,
         "a file-link topic needs the name of a file"},
        {"a context in another kind's range", ".popup P = 100\n", 1,
         "context 100: a pop-up topic's context lies from 14000 to 65534"},
        {"a reserved context", ".topic A = 1999\n", 1,
         "context 1999 is reserved: a link to it goes back"},
        {"one context twice", ".topic A = 7\n.topic B = 7\n", 2,
         "context 7 already belongs to the topic of line 1"},
        {"one name twice", ".topic A\n.popup a\n", 2, "A already names the topic of line 1"},
        {".item without a menu", ".item IDLISTE\n", 1,
         ".item needs the menu file: run velkorix-hc with --menu FILE.MNU"},
        {"text before the first topic", "Bonjour\n.topic A\n", 1,
         "text before the first topic: start one with .topic"},
        {"a link that does not close", ".topic A\nVoir {ailleurs\n", 2,
         "a link opened by '{' does not close on its line: write {{ for a brace"},
        {"a brace outside a link", ".topic A\nf(x) }\n", 2,
         "a '}' outside a link: write }} for a brace"},
        {"a link in a pop-up", ".topic A\n.popup P\n{A}\n", 3,
         "a pop-up note shows no links: write the text without braces"},
        {"emphasis inside a link", ".topic A\n{~A~:A}\n", 2,
         "a link's text cannot hold ~: put the emphasis around the link"},
        {"a link text of 256 characters", ".topic A\n{" + std::string(256, 'l') + ":A}\n", 2,
         "a link's text is 256 characters long: at most 255"},
        {"a name that is not one", ".topic A?\n", 1,
         "'A?' is not a name, a number or Name = number"},
        {"a scheme out of range", ".scheme 3\n.topic A\n", 1, ".scheme takes 0, 1 or 2"},
        {"a source without topics", "; rien\n", 1, "the source holds no topic (.topic)"},
    };
    for (const auto& c : cases) {
        // No options are passed, so there is no menu here; the .item row depends on that.
        const HelpCompileResult result = CompileHelpSource(c.source);
        EXPECT_TRUE(result.bytes.empty()) << c.what;
        // Exactly one error is expected, so a row also fails when its mistake sets off follow-up
        // errors. The size is asserted because errors[0] is read next.
        ASSERT_EQ(result.errors.size(), 1u) << c.what;
        EXPECT_EQ(result.errors[0], (HelpDiagnostic{c.line, c.message})) << c.what;
    }
}

TEST(HelpCompiler, MenuItemsAreNamedByIdentifier) {
    const HelpCompileOptions options{&kMenu, "DEMO.MNU"};
    const HelpCompileResult unknown = CompileHelpSource(".item IDNULLE\n", options);
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].message, "IDNULLE is not the identifier of an item of DEMO.MNU");

    // An identifier of two items gets both numbers; a link by the identifier
    // goes to the first.
    const HelpCompileResult result = CompileHelpSource(
        ".topic Sommaire = 0\n{Bonjour:idbonjour}\n.item IDBONJOUR, idliste\nDeux articles.\n",
        options);
    // The streamed operand is evaluated only when the assertion fails, so errors[0] is not read
    // from an empty list.
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    const HelpDocument document = HelpDocument::FromBytes(result.bytes);
    std::vector<uint16_t> contexts;
    for (const TopicIndex::Entry& entry : document.Index().Entries())
        contexts.push_back(entry.context);
    EXPECT_EQ(contexts, (std::vector<uint16_t>{0, 2000, 2003, 2004}));
    // Numbers of one topic share a file position. IDBONJOUR and IDLISTE stand on the same .item
    // line, so 2000 and 2004 must agree, while 0 belongs to Sommaire.
    EXPECT_EQ(document.Index().Lookup(2000), document.Index().Lookup(2004));
    EXPECT_NE(document.Index().Lookup(2000), document.Index().Lookup(0));
    // The link was written in lower case and still resolves, to 2003 rather than 2004.
    EXPECT_NE(Dump(result.bytes).find("link 2003 at 1 length 7: \"Bonjour\""), std::string::npos);
}

// Numbers asked for anywhere in the source are set aside before free ones are handed out: C skips
// 3 although D claims it further down, and P gives way to Q's 14000.
TEST(HelpCompiler, TopicsWithoutANumberTakeTheNextFreeOfTheirKind) {
    const HelpCompileResult result = CompileHelpSource(
        ".topic A\n.topic B = 2\n.topic C\n.topic D = 3, E\n.popup P\n.popup Q = 14000\n"
        ".popup R\n.file F\nX.HLP\n.command K\nls\n");
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    const HelpDocument document = HelpDocument::FromBytes(result.bytes);
    std::vector<uint16_t> contexts;
    for (const TopicIndex::Entry& entry : document.Index().Entries())
        contexts.push_back(entry.context);
    // A 1, C 4 (2 and 3 are asked for), E 5; P 14001 (14000 is Q's), R 14002.
    EXPECT_EQ(contexts, (std::vector<uint16_t>{1, 2, 3, 4, 5, 10000, 12000, 14000, 14001, 14002}));
    // D and E are two names of one topic, so 3 and 5 lead to the same position.
    EXPECT_EQ(document.Index().Lookup(3), document.Index().Lookup(5));
}

TEST(HelpCompiler, NumberingPassesOverTheReservedContexts) {
    std::string source;
    // Numbering starts at 1, so 1 to 1997 serve 1997 topics and the last three have to land beyond
    // the reserved 1998 and 1999. Fewer topics would not reach the gap.
    for (int i = 0; i < 2000; ++i) source += ".topic T" + std::to_string(i) + "\n";
    const HelpCompileResult result = CompileHelpSource(source);
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    const HelpDocument document = HelpDocument::FromBytes(result.bytes);
    const TopicIndex& index = document.Index();
    EXPECT_EQ(index.Lookup(1998), -1);
    EXPECT_EQ(index.Lookup(1999), -1);
    EXPECT_NE(index.Lookup(2001), -1);
    EXPECT_EQ(index.Entries().size(), 2000u);
}

TEST(HelpCompiler, RoundTripsThroughTheDump) {
    // Lines of a paragraph are joined with blanks; the two blank lines after it stay as two more
    // \r. A line that starts with a blank or a tab begins a block that does not wrap, with the tab
    // as eight blanks. In the command topic the outer blanks and the empty line are dropped and
    // braces are plain text.
    const std::string source =
        "; Un essai.\n"
        ".scheme 1\n"
        ".topic Sommaire = 0, Accueil = 5000\n"
        "~Bienvenue~ dans l'aide.\n"
        "Voir {la note:Note}, {les commandes:Lister} ou {Retour:1999}.\n"
        "\n"
        "\n"
        " {{ texte tel quel }}\n"
        "\tavec une tabulation\n"
        ".topic 7\n"
        "Sept, vers {le début:sommaire}.\n"
        ".popup Note\n"
        "Une note\n"
        "sur deux lignes.\n"
        ".command Lister\n"
        "  ls -l {a,b}   \n"
        "\n"
        "PAUSE\n"
        ".file Autre\n"
        "AUTRE.HLP,2000\n";
    const HelpCompileResult result = CompileHelpSource(source);
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    // Positions are byte offsets. The topic at 12 takes 4 bytes for its type and paragraph count,
    // 3 + 66 and 3 + 48 for its paragraphs, 2 for the link count and 3 x 5 for the links: 141 in
    // all, so the next starts at 153. A link's place counts characters from 1, tildes included,
    // which puts "la note" at 31.
    const std::string expected =
        "help file: variant 0x01, index at 274\n"
        "topic at 12: contexts 0 5000\n"
        "  wrap \"~Bienvenue~ dans l'aide. Voir la note, les commandes ou Retour.\\r\\r\\r\"\n"
        "  nowrap \" { texte tel quel }\\r        avec une tabulation\\r\"\n"
        "  link 14000 at 31 length 7 (pop-up): \"la note\"\n"
        "  link 12000 at 40 length 13 (command): \"les commandes\"\n"
        "  link 1999 at 57 length 6 (back): \"Retour\"\n"
        "topic at 153: contexts 7\n"
        "  wrap \"Sept, vers le début.\\r\"\n"
        "  link 0 at 12 length 8: \"le début\"\n"
        "topic at 188: contexts 14000\n"
        "  wrap \"Une note sur deux lignes.\\r\"\n"
        "topic at 223: contexts 12000\n"
        "  nowrap \"ls -l {a,b}\\rPAUSE\\r\"\n"
        "topic at 250: contexts 10000\n"
        "  nowrap \"AUTRE.HLP,2000\\r\"\n";
    EXPECT_EQ(Dump(result.bytes), expected);
}

TEST(HelpCompiler, LinkPlacesCoverTheirTextAtEveryWidth) {
    const HelpCompileResult result = CompileHelpSource(
        ".topic A = 0\n"
        "Un {premier lien:A} puis un texte assez long pour passer à la ligne, et\n"
        "{un second:A} ; un mot-tres-long-qui-depasse-la-largeur-de-la-fenetre {ici:A}.\n"
        " Une ligne {fixe:A} et {une autre:A}\n"
        "\tTAB\t{tab:A}\n");
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    HelpDocument document = HelpDocument::FromBytes(result.bytes);
    HelpPage page = LoadPage(document, 0);
    // A TAB shows as eight blanks: the link after it is placed as drawn.
    const std::vector<std::string> texts = {"premier lien", "un second", "ici",
                                            "fixe",         "une autre", "tab"};
    ASSERT_EQ(LinkCount(page), int(texts.size()));
    for (int width = 1; width <= 90; ++width) {
        SetPageWidth(page, width);
        for (int i = 1; i <= LinkCount(page); ++i) {
            // Link numbers start at 1 while texts starts at 0; the column counts from 0 and so
            // serves as an offset into the line.
            const LinkPosition place = LinkPlace(page, i);
            // A link that the width breaks starts where its line ends.
            const std::string shown = PageLine(page, place.line).substr(std::size_t(place.column));
            const std::string& text = texts[std::size_t(i) - 1];
            // Both sides are cut to the shorter length: a broken link shows just its beginning on
            // this line, and an unbroken one may have other text after it.
            EXPECT_EQ(shown.substr(0, std::min(shown.size(), text.size())),
                      text.substr(0, std::min(shown.size(), text.size())))
                << "width " << width << " link " << i;
            // An empty rest would make the comparison above pass with zero characters, so it is
            // ruled out here.
            EXPECT_FALSE(shown.empty()) << "width " << width << " link " << i;
        }
    }
}

TEST(HelpCompiler, ReadsUtf8AndCp437Sources) {
    // The byte 0x90 cannot begin a UTF-8 character, so the CP437 row is not valid UTF-8; it must
    // come out with the same bytes as the UTF-8 row before it.
    const struct {
        const char* what;
        std::string source;
        std::string text;  // of the first paragraph, CP437
        bool warned;
    } cases[] = {
        {"UTF-8", ".topic A\nÉté à Noël\n", "\x90t\x82 \x85 No\x89l\r", false},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF.topic A\nÉté\n", "\x90t\x82\r", false},
        {"CP437 bytes", ".topic A\n\x90t\x82\r\n", "\x90t\x82\r", false},
        {"shown characters CP437 lacks", ".topic A\nÀ l’œuvre : 5 €\n", "A l'oeuvre : 5 EUR\r",
         true},
        {"a control code's glyph is not a line break", ".topic A\nla ♪ note\n", "la ? note\r",
         true},
    };
    for (const auto& c : cases) {
        const HelpCompileResult result = CompileHelpSource(c.source);
        ASSERT_TRUE(result.Ok()) << c.what << ": " << result.errors[0].message;
        HelpDocument document = HelpDocument::FromBytes(result.bytes);
        const HelpPage page = LoadPage(document, 1);
        ASSERT_EQ(page.Paragraphs().size(), 1u) << c.what;
        // The closing \r is the line end stored after the text. In CP437 the note sign is the
        // glyph of that same byte, 0x0D, so it has to become '?' for the line to stay whole.
        EXPECT_EQ(page.Paragraphs()[0].text, c.text) << c.what;
        // The row that ends in EUR has four characters replaced on its one line, yet a single
        // warning is expected.
        EXPECT_EQ(result.warnings.size(), c.warned ? 1u : 0u) << c.what;
    }
    const HelpCompileResult shown = CompileHelpSource(".topic A\n\nPrix : 5 €\n");
    ASSERT_EQ(shown.warnings.size(), 1u);
    EXPECT_EQ(
        shown.warnings[0],
        (HelpDiagnostic{3, "U+20AC is not in code page 437: the help shows a near form of it"}));
}

TEST(HelpCompiler, ALongNonWrappingBlockGoesOnInANewParagraph) {
    const std::string line(99, 'n');
    // Each line takes 101 bytes: a blank, 99 letters and its \r. The 1000 lines come to 101000,
    // above the 65535 a paragraph holds, so at most 648 whole lines fit in the first one.
    const HelpCompileResult result = CompileHelpSource(".topic A\n" + Repeated(" " + line, 1000));
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    HelpDocument document = HelpDocument::FromBytes(result.bytes);
    HelpPage page = LoadPage(document, 1);
    ASSERT_EQ(page.Paragraphs().size(), 2u);
    EXPECT_LE(page.Paragraphs()[0].text.size(), 65535u);
    // Width 40 is narrower than the 100-character lines; a non-wrapping paragraph keeps them
    // whole, so the page still has 1000 lines, and the split between the paragraphs shows nowhere.
    SetPageWidth(page, 40);
    ASSERT_EQ(PageLineCount(page), 1000);
    for (int n = 1; n <= 1000; ++n) ASSERT_EQ(PageLine(page, n), " " + line) << n;
}

TEST(HelpCompiler, ReportsEveryErrorOfASource) {
    const HelpCompileResult result =
        CompileHelpSource(".topic A\n{x:Nulle}\n.topic A\n.command C\necho €\n");
    // The errors are expected in an order other than that of the lines: the refused character
    // first, then the second A, and last the link, which can be judged once the names are known.
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors[0].line, 5);  // read while parsing
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.errors[2].line, 2);
}

// The complete example of docs/help-source.md compiles as it says.
TEST(HelpCompiler, TheDocumentedExampleCompiles) {
    std::ifstream in(VX_SOURCE_DIR "/docs/help-source.md", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find("```\n; Aide du menu OUTILS");
    ASSERT_NE(start, std::string::npos);
    // start + 3 passes the opening fence, which the search would otherwise find again.
    const std::size_t end = text.find("```", start + 3);
    const MenuItemNumbers menu = {{"IDSAUVE", {2000}}, {"IDIMPR", {2001}}, {"IDIMPR2", {2002}}};
    const HelpCompileOptions options{&menu, "OUTILS.MNU"};
    // The 4 drops the three backticks and their line break, from the start and from the length
    // alike.
    const HelpCompileResult result =
        CompileHelpSource(text.substr(start + 4, end - start - 4), options);
    ASSERT_TRUE(result.Ok()) << result.errors[0].message;
    EXPECT_NE(Dump(result.bytes).find("  link 2000 at 44 length 13: \"la sauvegarde\"\n"),
              std::string::npos);
}

}  // namespace
}  // namespace vx
