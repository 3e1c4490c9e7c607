// The catalogue source syntax: UTF-8 text in quotes, escapes, and the faults
// velkorix-res reports with their line.
#include <gtest/gtest.h>

#include "catalogue/catalogue_source.h"

namespace vx {
namespace {

TEST(CatalogueSource, TextsBecomeCodePage437) {
    struct Case {
        const char* line;
        uint16_t key;
        std::string text;
    };
    const Case cases[] = {
        {"100 \"Le fichier %s n'existe pas\"", 100, "Le fichier %s n'existe pas"},
        {"105 \" Labels:   Paramètres:\"", 105, " Labels:   Param\x8Atres:"},
        {"219\t\"~\\x11─┘~ Interrompt\"", 219, "~\x11\xC4\xD9~ Interrompt"},
        {"281 \"Chaîne \\\"%s\\\" non trouvée\"  ", 281,
         "Cha\x8Cne \"%s\" non trouv\x82"
         "e"},
        {"114 \"«%s» ≈ ≤ Établit\"", 114, "\xAE%s\xAF \xF7 \xF3 \x90tablit"},
        {"1 \"a\\\\b\\xff\\x7F\"", 1, "a\\b\xFF\x7F"},
        {"65535 \"\"", 65535, ""},
    };
    for (const Case& c : cases) {
        CatalogueSource source;
        ParseCatalogueSource(c.line, "t", source);
        ASSERT_EQ(source.error, "") << c.line;
        ASSERT_EQ(source.texts.size(), 1u) << c.line;
        EXPECT_EQ(source.texts.begin()->first, c.key) << c.line;
        EXPECT_EQ(source.texts.begin()->second, c.text) << c.line;
    }
}

TEST(CatalogueSource, CommentsBlankLinesAndLineEnds) {
    CatalogueSource source;
    ParseCatalogueSource("# heading\r\n\r\n  # indented comment\n101 \"b\"\r\n\t\n100 \"a\"", "t",
                         source);
    EXPECT_EQ(source.error, "");
    EXPECT_EQ(source.texts, (std::map<uint16_t, std::string>{{100, "a"}, {101, "b"}}));
}

TEST(CatalogueSource, FaultsNameTheFileAndLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"100 \"a\"\n100 \"b\"", "m.txt:2: key 100 is given twice"},
        {"\n70000 \"a\"", "m.txt:2: the key is larger than 65535"},
        {"100\"a\"", "m.txt:1: a blank follows the key"},
        {"100 a", "m.txt:1: the text is written in double quotes"},
        {" 100 \"a\"", "m.txt:1: a line starts with a key"},
        {"x \"a\"", "m.txt:1: a line starts with a key (a number)"},
        {"100 \"a", "m.txt:1: the text has no closing quote"},
        {"100 \"a\" b", "m.txt:1: unexpected text after the closing quote"},
        {"100 \"\\n\"", "m.txt:1: unknown escape (write \\\", \\\\ or \\xHH)"},
        {"100 \"\\x1\"", "m.txt:1: unknown escape (write \\\", \\\\ or \\xHH)"},
        {"100 \"a\tb\"", "m.txt:1: a control byte is written as \\xHH"},
        {"100 \"◄\"", "m.txt:1: a control byte is written as \\xHH"},
        {"100 \"€\"", "m.txt:1: U+20AC has no code page 437 form"},
        {"100 \"\xE9t\xE9\"", "m.txt:1: malformed UTF-8"},
        {"100 Ok\"a\"", "m.txt:1: a name is letters and digits, then a blank"},
        {"100 Ok-2 \"a\"", "m.txt:1: a name is letters and digits, then a blank"},
        {"100 Ok \"a\"\n101 Ok \"b\"", "m.txt:2: the name Ok is given twice"},
    };
    for (const Case& c : cases) {
        CatalogueSource source;
        ParseCatalogueSource(c.source, "m.txt", source);
        EXPECT_EQ(source.error, c.error) << c.source;
    }
    CatalogueSource tooLong;
    ParseCatalogueSource("100 \"" + std::string(256, 'x') + "\"", "m.txt", tooLong);
    EXPECT_EQ(tooLong.error, "m.txt:1: the text is longer than 255 bytes");
}

TEST(CatalogueSource, SeveralFilesMakeOneCatalogue) {
    CatalogueSource source;
    ParseCatalogueSource("100 \"a\"", "one.txt", source);
    ParseCatalogueSource("101 \"b\"\n100 \"c\"", "two.txt", source);
    EXPECT_EQ(source.error, "two.txt:2: key 100 is given twice");
    EXPECT_EQ(source.texts.at(100), "a");
}

// A name between the key and the text goes with the key; the texts are
// the same with or without one.
TEST(CatalogueSource, NamesGoWithTheirKeys) {
    CatalogueSource source;
    ParseCatalogueSource("107 Ok \"~O~K\"\n108\tCancel2\t\"~A~nnule\"\n109 \"sans nom\"", "m.txt",
                         source);
    ASSERT_EQ(source.error, "");
    EXPECT_EQ(source.texts.at(107), "~O~K");
    EXPECT_EQ(source.texts.at(108), "~A~nnule");
    EXPECT_EQ(source.names, (std::map<uint16_t, std::string>{{107, "Ok"}, {108, "Cancel2"}}));
}

}  // namespace
}  // namespace vx
