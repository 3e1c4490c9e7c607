/*
 * Checks how stored text is cut into lines for printing, by filling a TextStore, reading it
 * through a PrintableText by index up to lineCount(), and comparing lines, rejoined bytes or
 * single lookups.
 */
#include "editor/printable_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

// Line ends are dropped here; an empty text never enters the loop and gives no lines, not one
// empty line.
std::vector<std::string> Lines(std::string_view bytes) {
    TextStore store;
    store.append(bytes);
    const PrintableText text(store);
    std::vector<std::string> lines;
    for (uint64_t i = 0; i < text.lineCount(); ++i) lines.push_back(text.lineAt(i));
    return lines;
}

TEST(PrintableText, LinesOfTheEditorsText) {
    using L = std::vector<std::string>;
    // A break closes its line without opening another: "\r\n\r\n" is two empty lines, not three.
    const struct {
        std::string_view text;
        L lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\r\n", {"a", "b"}},          // a lone CR ends a line too
        {"a\nb\r\n", {"a\nb"}},            // a lone LF is text
        {"tab\there\r\n", {"tab\there"}},  // bytes as they are
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.text;
}

// Printing adds nothing: not after a last line without a break, not to a
// lone CR.
TEST(PrintableText, LinesWithTheirEndsAreTheTextsBytes) {
    // In "x\r\r\ny" a lone CR precedes a pair; returning CR LF for it would add a byte and fail.
    for (const std::string_view bytes : {"", "one", "one\r\ntwo", "one\r\ntwo\r\n", "a\rb\r\n",
                                         "a\r", "a\nb", "\r\n\r\n", "x\r\r\ny"}) {
        TextStore store;
        store.append(bytes);
        const PrintableText text(store);
        std::string printed;
        for (uint64_t i = 0; i < text.lineCount(); ++i) printed += text.lineAt(i) + text.lineEnd(i);
        EXPECT_EQ(printed, bytes);
    }
}

TEST(PrintableText, LinesAcrossLeavesOfALargeText) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    TextStore store;
    store.append(bytes);
    // With a single leaf, the lookups below would cross no leaf boundary.
    ASSERT_GT(store.leafCount(), 1u);
    const PrintableText text(store);
    ASSERT_EQ(text.lineCount(), 20000u);
    EXPECT_EQ(text.lineAt(0), "line 0");
    EXPECT_EQ(text.lineAt(12345), "line 12345");
    EXPECT_EQ(text.lineAt(19999), "line 19999");
    // One past the last index yields an empty string, which looks like an empty line; only
    // lineCount() tells them apart.
    EXPECT_EQ(text.lineAt(20000), "");
}

}  // namespace
}  // namespace vx
