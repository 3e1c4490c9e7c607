/*
 * Pins the exact results of the text, number, message-mark and calendar helpers, mostly through
 * tables of input and expected output. Strings hold one byte per character in the DOS code page,
 * and the padding and filling helpers stop at 255 characters. The fixture near the end installs a
 * recording console as the active one, because Beep takes no argument and rings whichever console
 * is installed.
 */
#include "common/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace vx {
namespace {

TEST(UpperCase, FollowsTheCodePageTable) {
    struct Case {
        std::string in, out;
    };
    // A literal is split where a letter such as A follows a hex escape, because the compiler would
    // otherwise read that letter as one more hex digit.
    const std::vector<Case> cases = {
        {"abc xyz", "ABC XYZ"},
        {"\x82t\x82", "\x90T\x90"},  // été -> ÉTÉ: é has its own capital in the table
        {"\x83\x85\x88\x8B\xA4\xA6",
         "AAEI\xA5"
         "A"},                                     // â à ê ï ñ ª
        {"\x81\x87\x94", "\x9A\x80\x99"},          // ü ç ö
        {"\x9B\x9F\xA8\xE1", "\x9B\x9F\xA8\xE1"},  // ¢ ƒ ¿ ß unchanged
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        UpperCaseTable(s);
        EXPECT_EQ(s, c.out) << c.in;
        // UpperCaseTable changes its argument in place while UpperCaseCountry returns the result;
        // both have to give the same bytes for the same input.
        EXPECT_EQ(UpperCaseCountry(c.in), c.out) << c.in;
    }
}

TEST(Trimming, BlanksAndControlsCountOnlyInTrim) {
    EXPECT_EQ(Trim(" \t \t "), "");
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \x01"), "  a");
    EXPECT_EQ(Trim("\xFF"), "\xFF");  // a high byte is a character, not a blank

    // Only trailing spaces go here: the two at the end are removed, then the tab stops the cut and
    // the space before it survives.
    std::string s = "a \t  ";
    TrimRightBlanks(s);
    EXPECT_EQ(s, "a \t");
    s = "    ";
    TrimRightBlanks(s);
    EXPECT_EQ(s, "");
    s = " a b\tc ";
    RemoveBlanks(s);
    EXPECT_EQ(s, "ab\tc");
}

TEST(CharCounting, RemoveAndCount) {
    EXPECT_EQ(RemoveChar("a~b~c", '~'), "abc");
    EXPECT_EQ(CountChar("a~b~c", '~'), 2);
    EXPECT_EQ(CountChar("", '~'), 0);
}

TEST(ShortText, ReplicateAndPad) {
    EXPECT_EQ(Replicate("ab", 3), "ababab");
    EXPECT_EQ(Replicate("ab", 0), "");
    EXPECT_EQ(Replicate("ab", -2), "");
    EXPECT_EQ(Replicate("", 1000), "");
    // The huge count must not build a huge string. 127 whole copies make 254 characters, so the
    // 255th is the first letter of the next copy, an a.
    const std::string many = Replicate("ab", 1000000000);
    EXPECT_EQ(many.size(), 255u);
    EXPECT_EQ(many.back(), 'a');

    EXPECT_EQ(PadLeft("abc", 5), "  abc");
    // Both functions cut on the right when the width is too small: PadLeft also keeps the first
    // three characters, not the last three.
    EXPECT_EQ(PadLeft("abcdef", 3), "abc");
    EXPECT_EQ(PadRight("abcdef", 3), "abc");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadRight("ab", -1), "");
    EXPECT_EQ(PadLeft("ab", 0), "");
    EXPECT_EQ(PadRight("ab", 1000).size(), 255u);
    EXPECT_EQ(PadLeft("ab", 1000).size(), 255u);
}

// Positions count from 1, and the new length is the larger of the old length and p + text length -
// 1. XY at 5 in ab gives 5 + 2 - 1 = 6, with blanks in positions 3 and 4.
TEST(ShortText, PutAtFillsAndKeepsTheLongerLength) {
    struct Case {
        std::string text, s;
        int p;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"XY", "abcdef", 2, "aXYdef"},                         // inside: length unchanged
        {"XY", "abc", 3, "abXY"},                              // overlapping the end
        {"XY", "ab", 5, "ab  XY"},                             // blanks fill up to p
        {"XY", "", 1, "XY"},           {"", "ab", 5, "ab  "},  // length p + 0 - 1
        {"XY", "abc", 0, "XYc"},                               // below 1 counts as 1
        {"XY", "abc", -7, "XYc"},
    };
    for (const Case& c : cases) {
        std::string s = c.s;
        PutAt(c.text, s, c.p);
        EXPECT_EQ(s, c.out) << c.text << " at " << c.p << " in " << c.s;
    }
}

TEST(ShortText, PutAtStopsAtTheShortLength) {
    std::string s = "ab";
    // Blanks fill positions 3 to 253, X lands on 254 and Y on 255, and Z is dropped. The substr
    // below counts from 0, so 253 there is position 254.
    PutAt("XYZ", s, 254);
    ASSERT_EQ(s.size(), 255u);
    EXPECT_EQ(s.substr(253), "XY");
    s = "ab";
    // A start beyond 255 leaves no room for the text, but the filling still happens: two letters
    // and 253 blanks.
    PutAt("XYZ", s, 100000);
    EXPECT_EQ(s, "ab" + std::string(253, ' '));
}

TEST(Numbers, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");  // whole, though 11 characters
}

// The text is cut to 10 characters first, then its blanks are removed, then the whole rest must be
// a number. A failure gives 0, so a caller can't tell it from a real zero. Hex after $ may use all
// 32 bits, which is why $FFFFFFFF is -1 while the decimal 2147483648 is refused.
TEST(Numbers, StrToInt) {
    struct Case {
        std::string text;
        int32_t value;
    };
    const std::vector<Case> cases = {
        {" 1 2 ", 12},
        {"", 0},
        {"   ", 0},
        {"12A", 0},
        {"-5", -5},
        {"+7", 7},
        {"-", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"$", 0},
        {"$G", 0},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", 2147483647},
        {"$100000000", 0},  // more than 32 bits
        {"2147483647", 2147483647},
        {"2147483648", 0},            // decimal overflow is not a number
        {"-2147483648", -214748364},  // only the first 10 characters count
        {"12345678901", 1234567890},
        {"1 2 3 4 5 6", 12345},  // blanks go after the cut at 10
        {"\t1", 0},              // only the blank is removed
        {"1.5", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(MessageMarks, NewLinesCountedAndCentringMarked) {
    struct Case {
        std::string in, out;
        int lines;
    };
    const std::vector<Case> cases = {
        {"/cTitle/nBody", "\x03Title\r\nBody", 1},
        {"/N/n/C", "\r\n\r\n\x03", 2},
        {"a/b/", "a/b/", 0},
        {"//nc", "/\r\nc", 1},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        // Starts at 5 and not 0 to show that line breaks are added to the count the caller already
        // has.
        int count = 5;
        ExpandMessageMarks(s, count);
        EXPECT_EQ(s, c.out) << c.in;
        EXPECT_EQ(count, 5 + c.lines) << c.in;
    }
}

TEST(Calendar, DayNumberIsConsecutive) {
    // The year argument counts from 1900, so 96 is 1996, 100 is 2000 and earlier years are
    // negative.
    EXPECT_EQ(DayNumber(1, 1, 96), 2450097);
    EXPECT_EQ(DayNumber(31, 12, 95) + 1, DayNumber(1, 1, 96));
    EXPECT_EQ(DayNumber(28, 2, 96) + 2, DayNumber(1, 3, 96));  // 29 February 1996
    EXPECT_EQ(DayNumber(28, 2, 97) + 1, DayNumber(1, 3, 97));
    EXPECT_EQ(DayNumber(28, 2, 100) + 2, DayNumber(1, 3, 100));  // 2000 is a leap year
    // The Gregorian rule beyond 1901-2099: 1900 and 2100 have no 29 February.
    EXPECT_EQ(DayNumber(28, 2, 0) + 1, DayNumber(1, 3, 0));
    EXPECT_EQ(DayNumber(28, 2, 200) + 1, DayNumber(1, 3, 200));
    EXPECT_EQ(DayNumber(1, 1, 2101 - 1900) - DayNumber(1, 1, 2100 - 1900), 365);
    // From year 1 to 2001 is 2000 years, five Gregorian cycles of 146097 days, hence 730485. The
    // second call passes the year as -1899.
    EXPECT_EQ(DayNumber(1, 1, 2001 - 1900) - DayNumber(1, 1, 1 - 1900), 730485);
    // A day past the end of the month runs on into the next one.
    EXPECT_EQ(DayNumber(31, 2, 124), DayNumber(2, 3, 124));
    // February 2025 has 28 days, so day 31 lies three days into March; in the leap year 2024 above
    // it lies two.
    EXPECT_EQ(DayNumber(31, 2, 125), DayNumber(3, 3, 125));

    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double previous = DayNumber(31, 12, 79);
    for (int year = 80; year <= 130; ++year) {
        // Divisibility by four is enough for the years 1980 to 2030 of this loop: the only century
        // year in it, 2000, is a leap year.
        const bool leap = (year + 1900) % 4 == 0;
        for (int month = 1; month <= 12; ++month) {
            const int days = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int day = 1; day <= days; ++day) {
                const double number = DayNumber(day, month, year);
                ASSERT_EQ(number, previous + 1) << day << '.' << month << '.' << year;
                previous = number;
            }
        }
    }
}

TEST(Numbers, Max) {
    EXPECT_EQ(Max(3, -4), 3);
    EXPECT_EQ(Max(-4, 3), 3);
}

class RecordingConsole : public Console {
  public:
    int width() const override { return 80; }
    int height() const override { return 25; }
    bool readInput(int, std::vector<InputEvent>&) override { return false; }
    void present(const ScreenBuffer&) override {}
    void beep() override { ++beeps; }
    void suspend() override {}
    void resume() override {}

    int beeps = 0;
};

class ConsoleFixture : public ::testing::Test {
  protected:
    void SetUp() override { SetActiveConsole(&console); }
    // The active console is a pointer to a member of this fixture, so it is cleared before the
    // fixture is destroyed; otherwise a later Beep would reach a dead object.
    void TearDown() override { SetActiveConsole(nullptr); }
    RecordingConsole console;
};

TEST_F(ConsoleFixture, BeepRingsTheConsole) {
    Beep();
    EXPECT_EQ(console.beeps, 1);
    SetActiveConsole(nullptr);
    Beep();  // no console yet: nothing to ring, no crash
    EXPECT_EQ(console.beeps, 1);
}

}  // namespace
}  // namespace vx
