/*
 * Runs tables of pictures, the patterns that typed text must follow, through CheckPicture, and
 * short forms starting with '<' through ReadPicture first. CheckPicture tells whether the text is
 * complete, may still become so or can never fit, and it may rewrite the text by changing case or
 * adding literals. ReadPicture turns a written form into such a picture and gives the longest text
 * it allows.
 */
#include "cmddialogs/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

using enum PictureCheck;

struct CheckCase {
    const char* picture;
    const char* text;
    PictureCheck expected;
    const char* after;  // the text with conversions and literals; nullptr: unchanged
};

// Literals are added as soon as nothing else can follow: "(123" becomes "(123) ". A typed blank
// stands for the literal due at that point, so " " becomes "(" and "456 " ends as "456-". An
// optional group that has been started must be finished: with #[-##], "1" is complete but "1-" is
// not.
const CheckCase kCheckCases[] = {
    {"###", "123", Complete, nullptr},
    {"###", "12", Incomplete, nullptr},
    {"###", "1234", Invalid, nullptr},
    {"###", "1a", Invalid, nullptr},
    {"&&&", "abc", Complete, "ABC"},
    {"&", "\x82", Invalid, nullptr},  // accented letters are no letters here
    {"!!",
     "\x82"
     "a",
     Complete,
     "\x90"
     "A"},  // but '!' upper-cases them: é -> É
    {"??", "aZ", Complete, nullptr},
    {"??", "a1", Invalid, nullptr},
    {"@@", "%;", Complete, nullptr},
    {";##", "#1", Complete, nullptr},
    {";##", "11", Invalid, nullptr},
    {"*#", "", Complete, nullptr},
    {"*#", "0042", Complete, nullptr},
    {"#*#", "", Incomplete, nullptr},
    {"#*#", "1", Complete, nullptr},
    {"{OUI,NON}", "OUI", Complete, nullptr},
    {"{OUI,NON}", "NON", Complete, nullptr},
    {"{OUI,NON}", "N", Complete, "NON"},  // the rest of the word is literals
    {"{OUI,NON}", "NOX", Invalid, nullptr},
    {"{OUI,NON}", "OUIX", Invalid, nullptr},
    {"{AB,AC}", "AB", Complete, nullptr},
    {"{AB,AC}", "AC", Invalid, nullptr},  // no going back once A matched
    {"#*3#", "1", Incomplete, nullptr},
    {"*3#", "", Incomplete, nullptr},
    {"*3#", "1", Incomplete, nullptr},
    {"*3#", "123", Complete, nullptr},
    {"*3#", "1234", Invalid, nullptr},
    {"*999#", "12", Incomplete, nullptr},  // the count is capped, not wrapped
    {"*[#]", "12", Complete, nullptr},     // an element matching nothing ends the repetition
    {"*[#]", "1a", Invalid, nullptr},
    {"*{*[#]}", "7", Complete, nullptr},
    {"#[-##]", "1-", Incomplete, nullptr},
    {"#[-##]", "1", Complete, nullptr},
    {"(###) ###-####", "1", Invalid, nullptr},
    {"(###) ###-####", " ", Incomplete, "("},
    {"(###) ###-####", "(123", Incomplete, "(123) "},
    {"(###) ###-####", "(123) 456 ", Incomplete, "(123) 456-"},
    {"(###) ###-####", "(123) 456-7890", Complete, nullptr},
    {"A,B", "B", Complete, nullptr},
    {"[", "x", Invalid, nullptr},  // broken pictures refuse, never loop
    {"{", "x", Invalid, nullptr},
    {"*", "x", Invalid, nullptr},
    {";", "x", Invalid, nullptr},
    {"]}", "x", Invalid, nullptr},
};

TEST(CheckPicture, TableOfCases) {
    for (const CheckCase& c : kCheckCases) {
        // A fresh copy for each case, since CheckPicture changes the text in place.
        std::string text = c.text;
        int cursor = 0;
        EXPECT_EQ(CheckPicture(text, c.picture, cursor), c.expected)
            << "'" << c.picture << "' on '" << c.text << "'";
        if (c.after) {
            EXPECT_EQ(text, c.after) << c.picture;
        }
        // Whenever the text is accepted, even in part, the cursor ends behind its last character,
        // added literals included.
        if (c.expected != Invalid) {
            EXPECT_EQ(cursor, int(text.size())) << c.picture;
        }
    }
}

struct FormCase {
    const char* form;
    const char* text;
    PictureCheck expected;
    const char* after;
    int maxLength;
};

// A '/' is added once the number cannot grow: "31" and "4" get one, but "4/1" does not, as months
// 10 to 12 are still possible. The length counts what follows '<', a closing '>' included, hence 9
// for <dd/mm/yy> against 8 without it. The one-letter forms L, l and P have lengths of their own:
// 14, 8 and 8.
const FormCase kFormCases[] = {
    {"<Y", "y", Complete, nullptr, 1},
    {"<Y", "x", Invalid, nullptr, 1},
    {"<DD/MM/YY", "31", Incomplete, "31/", 8},
    {"<DD/MM/YY", "4", Incomplete, "4/", 8},
    {"<DD/MM/YY", "4/1", Incomplete, nullptr, 8},
    {"<DD/MM/YY", "32", Invalid, nullptr, 8},
    {"<DD/MM/YY", "31/12/96", Complete, nullptr, 8},
    {"<DD/MM/YY", "4/7/96", Complete, nullptr, 8},
    {"<dd/mm/yy>", "31/12", Complete, nullptr, 9},  // no year: the form ends with '>'
    {"<dd/mm/yy>", "31/12/", Invalid, nullptr, 9},
    {"<MM/DD", "12/31", Complete, nullptr, 5},
    {"<###.##", "12.5", Complete, nullptr, 6},
    {"<###.##", ".", Complete, nullptr, 6},
    {"<###.##", "A", Invalid, nullptr, 6},
    {"<####", "1.5", Invalid, nullptr, 4},
    {"<AAAAA", "abc", Complete, "ABC", 5},
    {"<A    >", "", Complete, nullptr, 6},
    {"<L", "(123) 456-7890", Complete, nullptr, 14},
    {"<l", "456-7890", Complete, nullptr, 8},
    {"<P", "456 ", Incomplete, "456-", 8},
    {"<__________", "a;b", Complete, nullptr, 10},
};

TEST(ReadPicture, ShortForms) {
    for (const FormCase& c : kFormCases) {
        const std::optional<PictureDefinition> written = ReadPicture(c.form);
        // Stops the test at a form that is not recognised, before the optional is dereferenced.
        ASSERT_TRUE(written) << c.form;
        EXPECT_EQ(written->maxLength, c.maxLength) << c.form;
        std::string text = c.text;
        int cursor = 0;
        EXPECT_EQ(CheckPicture(text, written->picture, cursor), c.expected)
            << c.form << " on '" << c.text << "'";
        if (c.after) {
            EXPECT_EQ(text, c.after) << c.form;
        }
    }
}

TEST(ReadPicture, PlainPicturesAndUnknownForms) {
    EXPECT_EQ(ReadPicture("###")->maxLength, 3);
    // An open repetition has no length of its own and gets the limit of 255, to which the
    // 300-character picture below is also cut.
    EXPECT_EQ(ReadPicture("#*#")->maxLength, 255);
    EXPECT_EQ(ReadPicture(std::string(300, '#'))->picture.size(), 255u);
    // An unknown letter and a lone '<' give no definition at all; they are not taken as plain
    // pictures.
    EXPECT_FALSE(ReadPicture("<Q"));
    EXPECT_FALSE(ReadPicture("<"));
}

}  // namespace
}  // namespace vx
