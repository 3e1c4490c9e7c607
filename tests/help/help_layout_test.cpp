// Breaking a topic into display lines and placing its cross-links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_page.h"

namespace vx {
namespace {

// The tests build a page from paragraphs and links, set its width, then compare the lines and link
// places it gives. Lines are numbered from 1, so the loop includes PageLineCount itself, and a
// page without lines gives an empty vector.
std::vector<std::string> Lines(const HelpPage& page) {
    std::vector<std::string> lines;
    for (int n = 1; n <= PageLineCount(page); ++n) lines.push_back(PageLine(page, n));
    return lines;
}

TEST(HelpLayout, BreaksParagraphsToTheWidth) {
    const std::string word300(300, 'w');
    // A width counts the trailing blank too: at 10, "abcd efgh " fills its line exactly. At 3,
    // "abc " may still run to four characters, because the blank is not carried over to the next
    // line.
    const struct {
        const char* what;
        std::vector<PageParagraph> paragraphs;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"a CR ends a line of a non-wrapping paragraph", {{false, "ab\rcd"}}, 80, {"ab", "cd"}},
        {"non-wrapping lines keep their length", {{false, "abcdefghijkl"}}, 5, {"abcdefghijkl"}},
        {"the blank after the last word that fits stays",
         {{true, "abcd efgh ijkl"}},
         10,
         {"abcd efgh ", "ijkl"}},
        {"a word longer than the width is cut every W",
         {{true, "abcdefghijklmnopqrstuvwxy"}},
         10,
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"a wrapping paragraph keeps its CRs", {{true, "ab\rcd"}}, 10, {"ab", "cd"}},
        {"a final CR makes no empty line", {{true, "ab\r"}}, 10, {"ab"}},
        {"a second CR is an empty line", {{true, "ab\r\r"}, {true, "cd\r"}}, 10, {"ab", "", "cd"}},
        {"an empty paragraph has no line", {{true, ""}, {false, "x"}}, 10, {"x"}},
        {"a width of 0 counts as 1", {{true, "ab c"}}, 0, {"a", "b ", "c"}},
        {"a negative width counts as 1", {{true, "ab"}}, -7, {"a", "b"}},
        {"no line is longer than 255",
         {{false, word300}},
         400,
         {std::string(255, 'w'), std::string(45, 'w')}},
        {"nor is a wrapping one",
         {{true, word300}},
         300,
         {std::string(255, 'w'), std::string(45, 'w')}},
        {"a blank just past the width stays on the line", {{true, "abc de"}}, 3, {"abc ", "de"}},
    };
    for (const auto& c : cases) {
        HelpPage page(c.paragraphs, {});
        SetPageWidth(page, c.width);
        EXPECT_EQ(Lines(page), c.lines) << c.what;
        EXPECT_EQ(PageLine(page, 0), "") << c.what;
        EXPECT_EQ(PageLine(page, PageLineCount(page) + 1), "") << c.what;
    }
}

TEST(HelpLayout, PlacesLinksOnTheLineHoldingTheirFirstCharacter) {
    // "abcd efgh ijkl" at width 10 is "abcd efgh " and "ijkl", then "mn" of
    // the second paragraph.
    HelpPage page(
        {{true, "abcd efgh ijkl\r"}, {false, "mn"}},
        {{100, 1, 4}, {101, 10, 1}, {102, 11, 4}, {103, 16, 2}, {104, 17, 1}, {105, 99, 3}});
    SetPageWidth(page, 10);
    const LinkPosition expected[] = {
        {0, 1, 4, 100}, {9, 1, 1, 101}, {0, 2, 4, 102}, {0, 3, 2, 103},
        {1, 3, 1, 104}, {2, 3, 3, 105},  // beyond the text: the end of the last line
    };
    ASSERT_EQ(LinkCount(page), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(LinkPlace(page, i), expected[i - 1]) << i;
}

// At width 1 the first line holds only "V", yet the link keeps its length of 4: it is not cut to
// the line.
TEST(HelpLayout, ALinkAtTheFirstCharacterIsOnLineOneColumnZero) {
    HelpPage page({{true, "Voir le sommaire"}}, {{5, 1, 4}});
    SetPageWidth(page, 1);
    EXPECT_EQ(LinkPlace(page, 1), (LinkPosition{0, 1, 4, 5}));
}

TEST(HelpLayout, LinksOfAnEmptyTopicSitOnTheFirstLine) {
    HelpPage page({}, {{5, 30, 4}});
    SetPageWidth(page, 20);
    EXPECT_EQ(PageLineCount(page), 0);
    EXPECT_EQ(LinkPlace(page, 1), (LinkPosition{0, 1, 4, 5}));
}

// Offset 15 is the 'q' of "quatre" at both widths; only the line that holds it changes, from 3 to
// 2.
TEST(HelpLayout, ChangingTheWidthLaysTheTopicOutAgain) {
    HelpPage page({{true, "un deux trois quatre"}}, {{9, 15, 6}});
    SetPageWidth(page, 8);
    EXPECT_EQ(Lines(page), (std::vector<std::string>{"un deux ", "trois ", "quatre"}));
    EXPECT_EQ(LinkPlace(page, 1), (LinkPosition{0, 3, 6, 9}));
    SetPageWidth(page, 14);
    EXPECT_EQ(Lines(page), (std::vector<std::string>{"un deux trois ", "quatre"}));
    EXPECT_EQ(LinkPlace(page, 1), (LinkPosition{0, 2, 6, 9}));
    SetPageWidth(page, 8);
    EXPECT_EQ(PageLine(page, 2), "trois ");
    EXPECT_EQ(page.Width(), 8);
}

}  // namespace
}  // namespace vx
