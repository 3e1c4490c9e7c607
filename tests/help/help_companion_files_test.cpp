// The bookmark file's and the topic list's readers, the bookmark bounds on
// the desktop, and what a file-link topic names.
#include <gtest/gtest.h>

#include "common/bookmark_text.h"
#include "help/bookmark_file.h"
#include "help/help_opener.h"
#include "help/topic_list.h"

namespace vx {
namespace {

// Checks small parsers with tables that pair an input with its expected result, printing the input
// when a row fails. Bookmark text is parsed into optional fields, which BookmarkContext reduces to
// one context number; the formatter's output goes back through the same parser. Stored sizes are
// fitted to a desktop, and topic lists and file links are split into their parts, with fallbacks
// for missing or malformed numbers.
TEST(BookmarkText, ReadsTheLastLineOfEachKeyInAnyOrder) {
    const struct {
        const char* text;
        uint16_t context;
        int32_t palette;
    } cases[] = {
        {"BOOKMARK=42\r\nPALETTE=1\r\nSIZE=0 0 80 23\r\n", 42, 1},
        {"PALETTE=2\nBOOKMARK=  7\n", 7, 2},
        {"BOOKMARK=1\r\nBOOKMARK=9\r\n", 9, 0},
        {"xx BOOKMARK=5 yy\r\n", 0, 0},  // not a number after the '='
        {"BOOKMARK=1998\r\n", 0, 0},     // the bookmark context itself
        {"BOOKMARK=70000\r\n", 0, 0},    // no context holds it
        {"BOOKMARK=-3\r\n", 0, 0},
        {"BOOKMARK=99999999999999999999\r\n", 0, 0},
        {"PALETTE=A\r\n", 0, 0},
        {"42\r\n", 0, 0},  // a bare number is no BOOKMARK= line
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const BookmarkText text = ParseBookmarkText(c.text);
        // Context 0 stands for no usable bookmark: a missing line, a malformed number and one out
        // of range look the same here.
        EXPECT_EQ(BookmarkContext(text), c.context) << c.text;
        EXPECT_EQ(text.palette.value_or(0), c.palette) << c.text;
    }
}

// Numbers are cut to their low byte, so 257 gives 257 - 256 = 1, and a word such as x gives 0. In
// that row the rest, "1 0", closes up to 10.
TEST(BookmarkText, SizeNumbersAreBytes) {
    const struct {
        const char* line;
        BookmarkSize size;
    } cases[] = {
        {"SIZE=70 2 75 10", {70, 2, 75, 10}},
        {"SIZE=  1   2 3 4 ", {1, 2, 3, 4}},
        {"SIZE=257 x 3 1 0", {1, 0, 3, 10}},  // the rest of the line, blanks removed, is bottom
        {"SIZE=", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const BookmarkText text = ParseBookmarkText(c.line);
        // An empty SIZE= still counts as present, with four zeros; the assertion guards the
        // dereference below.
        ASSERT_TRUE(text.size) << c.line;
        EXPECT_EQ(*text.size, c.size) << c.line;
    }
}

TEST(BookmarkText, WritesTheThreeLinesTheReaderTakesBack) {
    const std::string text = FormatBookmarkText(1234, 2, {1, 2, 60, 20});
    EXPECT_EQ(text, "BOOKMARK=1234\r\nPALETTE=2\r\nSIZE=1 2 60 20\r\n");
    const BookmarkText back = ParseBookmarkText(text);
    EXPECT_EQ(BookmarkContext(back), 1234);
    EXPECT_EQ(back.size, (BookmarkSize{1, 2, 60, 20}));
}

// The first row is 5 columns wide and is raised to 43; from column 70 it would end at 113, so left
// becomes 80 - 43 = 37. On the 120-column desktop the same left edge stays at 70.
TEST(BookmarkBounds, AStoredWindowIsAtLeast43By6AndInsideTheDesktop) {
    const struct {
        BookmarkSize stored;
        Point desktop;
        Rect bounds;
    } cases[] = {
        {{70, 2, 75, 10}, {80, 23}, Rect(37, 2, 80, 10)},
        {{0, 20, 80, 22}, {80, 23}, Rect(0, 17, 80, 23)},
        {{0, 0, 200, 200}, {80, 23}, Rect(0, 0, 80, 23)},
        {{10, 3, 20, 4}, {80, 23}, Rect(10, 3, 53, 9)},
        {{0, 0, 80, 23}, {80, 22}, Rect(0, 0, 80, 22)},  // an 80 x 24 screen
        {{70, 20, 75, 22}, {120, 40}, Rect(70, 20, 113, 26)},
        {{255, 255, 0, 0}, {80, 23}, Rect(37, 17, 80, 23)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceBookmarkBounds(c.stored, c.desktop), c.bounds)
            << c.stored.left << ' ' << c.stored.top << ' ' << c.stored.right << ' '
            << c.stored.bottom;
}

TEST(TopicList, EntriesAreSortedWithoutRegardToCaseAndTheirContextsRead) {
    const TopicList list = ParseTopicList(
        "En-tete\r\n-------\r\nzebre    3\r\nAbeille  1234\r\n\r\nabeille  5\r\nAbeille  1234\r\n"
        "loin   99999\r\nmot  12 345\n");
    EXPECT_EQ(list.entries, (std::vector<std::string>{"Abeille  1234", "abeille  5", "mot  12 345",
                                                      "zebre    3"}));
    // Seven lines follow the two heading lines. The blank line, the repeated entry and the one
    // whose number exceeds 65535 are counted here although they add nothing to entries.
    EXPECT_EQ(list.lineCount, 7);
    EXPECT_EQ(list.longest, std::string("Abeille  1234").size());
    const struct {
        const char* entry;
        std::optional<uint16_t> context;
    } cases[] = {
        {"Sujet    1234", 1234}, {"Sujet12 345", 12345},        {"x", 0},
        {"Sujet  abc", 0},       {"Sujet 65536", std::nullopt}, {"", 0},
    };
    // Digits are joined across a blank, so "12 345" reads as 12345. An entry without a number
    // gives 0, while one above 65535 gives nullopt.
    for (const auto& c : cases) EXPECT_EQ(TopicListContext(c.entry), c.context) << c.entry;
}

TEST(TopicList, AHeaderAloneOrNothingGivesNoEntries) {
    for (const char* text : {"", "a\r\n", "a\r\nb\r\n", "a\r\nb\r\n\r\n"})
        EXPECT_TRUE(ParseTopicList(text).entries.empty()) << text;
}

// Without a comma the context is 5000; a comma followed by no number gives 0. The word after the
// last slash is taken as an arrangement even in /srv/tile, which leaves /srv as the file.
TEST(FileLink, ArrangementWordsComeOnlyAfterTheLastSlash) {
    using A = FileLink::Arrangement;
    const struct {
        const char* text;
        FileLink link;
    } cases[] = {
        {"AUTRE.HLP,2000", {"AUTRE.HLP", 2000, true, A::None}},
        {"  aide/Autre.hlp  ", {"aide/Autre.hlp", 5000, true, A::None}},
        {"AUTRE.HLP,xyz", {"AUTRE.HLP", 0, true, A::None}},
        {"notes.txt/TILE", {"notes.txt", 5000, false, A::Tile}},
        {"/srv/doc/Notes.txt/cascade", {"/srv/doc/Notes.txt", 5000, false, A::Cascade}},
        {"/srv/doc/Notes.txt", {"/srv/doc/Notes.txt", 5000, false, A::None}},
        {"/srv/tile", {"/srv", 5000, false, A::Tile}},
        {"", {"", 5000, false, A::None}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFileLink(c.text), c.link) << c.text;
}

}  // namespace
}  // namespace vx
