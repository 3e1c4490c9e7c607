#include "exec/routed_message.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

TEST(RoutedMessageText, LinesTrimmedJoinedAndMarked) {
    const struct {
        const char* output;
        const char* shown;
    } cases[] = {
        {"  Bonjour  \n\tmonde\r\n", "Bonjour monde "},
        {"sans fin de ligne", "sans fin de ligne "},
        {"a \r \r\nb", "a \r b "},  // only the last CR of a line goes
        {"\n\n", "  "},
        // Program output is full of POSIX paths: only upper case marks.
        {"/var/lib/nouveau /net /c\n", "/var/lib/nouveau /net /c "},
        {"un/Ndeux /Ccentre\n",
         "un\r\ndeux \x03"
         "centre "},
        {"caf\xc3\xa9\n", "caf\x82 "},  // UTF-8 output comes back in CP437
    };
    for (const auto& c : cases) EXPECT_EQ(RoutedMessageText(c.output), c.shown) << c.output;
    EXPECT_EQ(RoutedMessageText(std::string(300, 'x')), std::string(255, 'x'));
}

// The box shows 255 characters: the reader stops long before the output
// ends, and what it kept is cut at a character, not inside one.
TEST(RoutedMessageBuilder, AsksForNoMoreOnceTheBoxIsFull) {
    const struct {
        std::string chunk;
        std::string shown;
    } cases[] = {
        {"x", std::string(255, 'x')},
        {"\xc3\xa9", std::string(255, '\x82')},
        {"mot   \n", ""},  // filled by whole lines
    };
    for (const auto& c : cases) {
        RoutedMessageBuilder builder;
        std::size_t fed = 0;
        while (fed < (std::size_t(1) << 30) && builder.Feed(c.chunk)) fed += c.chunk.size();
        EXPECT_LT(fed, 4096u);
        const std::string text = builder.Text();
        EXPECT_EQ(text.size(), 255u);
        if (!c.shown.empty()) {
            EXPECT_EQ(text, c.shown);
        }
    }
    // Blanks alone never fill it, and are never kept.
    RoutedMessageBuilder blanks;
    const std::string spaces(1 << 16, ' ');
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(blanks.Feed(spaces));
    EXPECT_TRUE(blanks.Feed("\nfin"));
    EXPECT_EQ(blanks.Text(), " fin ");
}

// Output comes through a descriptor in pieces of any size: a piece that
// ends just where the box fills must not change what shows (here a UTF-8
// output whose kept bytes would end inside a character).
TEST(RoutedMessageBuilder, PiecesShowWhatTheWholeShows) {
    std::string output = "\xc3\xa9" + std::string(1017, 'x');
    for (int i = 0; i < 10; ++i) output += "\xc3\xa9";
    const std::string whole = RoutedMessageText(output);
    for (const std::size_t piece : {1u, 2u, 3u, 4u, 5u, 7u, 1020u}) {
        RoutedMessageBuilder builder;
        for (std::size_t at = 0; at < output.size(); at += piece)
            if (!builder.Feed(std::string_view(output).substr(at, piece))) break;
        EXPECT_EQ(builder.Text(), whole) << piece;
    }
}

}  // namespace
}  // namespace vx
