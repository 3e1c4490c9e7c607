// The field templates as they are sized, and the counts a sizing box takes.
#include "dialogs/field_templates.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(FieldTemplates, SizedTextsOfEachKind) {
    struct Case {
        size_t index;
        int size, decimals;
        std::string text;
    };
    const Case cases[] = {
        {0, 4, 0, "____"},
        {1, 5, 0, "<A    >"},
        {1, 1, 0, "<A>"},
        {3, 3, 2, "###.##"},
        {3, 1, 0, "#."},
        {4, 99, 0, std::string(99, '#')},
        {15, 5, 0, "<Id   >"},
        {15, 2, 0, "<Id>"},
        {15, 1, 0, "<Id>"},
        {2, 7, 7, "<Y>"},
        {10, 0, 0, "<Long distance>"},
        {16, 3, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizedFieldTemplate(c.index, c.size, c.decimals), c.text) << c.index;
    ASSERT_EQ(FieldTemplates().size(), 16u);
    EXPECT_EQ(FieldTemplates()[13].text, "<Today/yyyy>");
}

// The original took "0" as 255 blanks and "-1" as 255 too: only 1-99 (0-99
// for decimals) is a count.
TEST(FieldTemplates, CountsAreOneOrTwoDigitsWithinTheirRange) {
    struct Case {
        const char* typed;
        int least;
        std::optional<int> count;
    };
    const Case cases[] = {
        {"5", 1, 5},   {" 7", 1, 7},  {"99", 1, 99},  {"05", 1, 5},   {"0", 1, {}},
        {"0", 0, 0},   {"-1", 1, {}}, {"-1", 0, {}},  {"", 1, {}},    {"  ", 0, {}},
        {"1a", 1, {}}, {"+5", 1, {}}, {"100", 1, {}}, {"1 2", 1, 12}, {"\xFD", 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFieldCount(c.typed, c.least), c.count) << '"' << c.typed << "\" " << c.least;
}

}  // namespace
}  // namespace vx
