/*
 * Checks cursor movement and searching over a TextStore. The navigation tests use short texts
 * whose byte offsets can be counted by hand: CR LF is one step, a lone CR also ends a line, and
 * TABs reach to the next multiple of 8 columns. The search is compared with a plain scan of a
 * string that receives the same edits as the store, then with a few fixed cases for empty patterns
 * and whole words.
 */
#include "editor/text_navigation.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "editor/text_search.h"

namespace vx {
namespace {

TextStore StoreOf(std::string_view text) {
    TextStore store;
    store.append(text);
    return store;
}

TEST(TextNavigation, LinesStepsAndWords) {
    // Offsets: CR 5, LF 6, TAB 7, "x_y" 8 to 10, the dot 11, z 12, the lone CR 13, "end" 14 to 16,
    // end of text 17. The lines therefore start at 0, 7 and 14. WordForward(8) passes "x_y" and
    // the dot to reach 12; from 3 it passes "cd", the line end and the TAB to reach 8.
    const TextStore store = StoreOf("ab cd\r\n\tx_y.z\rend");
    const TextNavigator n(store);
    struct Case {
        const char* what;
        TextPos got, want;
    } cases[] = {
        {"start of line after CR LF", n.StartOfLine(9), 7},
        {"start of line at a lone CR's line", n.StartOfLine(15), 14},
        {"end of line", n.EndOfLine(1), 5},
        {"end of the last line", n.EndOfLine(15), 17},
        {"step over CR LF", n.StepForward(5), 7},
        {"step back over CR LF", n.StepBack(7), 5},
        {"step back at 1", n.StepBack(1), 0},
        {"step at the end", n.StepForward(17), 17},
        {"word forward", n.WordForward(0), 3},
        {"word forward over the line end", n.WordForward(3), 8},
        {"word with underscore", n.WordForward(8), 12},
        {"word back", n.WordBack(12), 8},
        {"word back to 0", n.WordBack(2), 0},
        {"line start of line 2", n.LineStart(2), 14},
        {"line start beyond the last", n.LineStart(9), 14},
        {"next line start", n.NextLineStart(0), 7},
        {"previous line start", n.PrevLineStart(7), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TextNavigation, ColumnsExpandTabsAndMoveLinesKeepsTheColumn) {
    // Line starts are 0, 5 and 10, and the text ends at 12. The TABs are at 1, 5 and 6.
    const TextStore store = StoreOf("a\tb\r\n\t\tc\r\nxy");
    const TextNavigator n(store);
    EXPECT_EQ(n.ColumnOf(0, 2), 8);  // after the TAB
    EXPECT_EQ(n.ColumnOf(5, 7), 16);
    EXPECT_EQ(n.PosAtColumn(0, 4), 1);  // inside the TAB: before it
    EXPECT_EQ(n.PosAtColumn(0, 8), 2);
    EXPECT_EQ(n.PosAtColumn(0, 99), 3);  // stops at the CR
    EXPECT_EQ(n.MoveLines(2, 1), 6);     // column 8: the second TAB of the next line
    EXPECT_EQ(n.MoveLines(2, 5), 12);    // clamped to the last line, column 2 at most
    EXPECT_EQ(n.MoveLines(11, -1), 5);   // column 1 in "\t\tc": before the first TAB
    EXPECT_EQ(n.MoveLines(1, -1), 1);    // no line above: unchanged
    EXPECT_EQ(AdvanceColumn(3, "\t"), 8);
}

// The reference for FindForward: tries each position from `from` on and returns the first match,
// or nullopt.
std::optional<TextPos> NaiveFind(const std::string& text, TextPos from, const std::string& pattern,
                                 const SearchSpec& spec) {
    // Folds a to z only, as bytes, so accented letters keep their case.
    const auto fold = [&](char c) {
        return !spec.caseSensitive && c >= 'a' && c <= 'z' ? char(c - 32) : c;
    };
    // An empty pattern matches at `from` when case is ignored and finds nothing when it counts.
    // FindForward has the same rule, checked below.
    if (pattern.empty()) return spec.caseSensitive ? std::nullopt : std::optional<TextPos>(from);
    // Written as a sum because text.size() - pattern.size() would wrap around for a pattern longer
    // than the text.
    for (size_t i = size_t(from); i + pattern.size() <= text.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < pattern.size() && match; ++k)
            match = fold(text[i + k]) == fold(pattern[k]);
        if (!match) continue;
        if (spec.wholeWords) {
            // A hit inside a word is skipped, not final: the scan goes on at the next byte.
            if (i > 0 && IsWordChar(uint8_t(text[i - 1]))) continue;
            const size_t end = i + pattern.size();
            if (end < text.size() && IsWordChar(uint8_t(text[end]))) continue;
        }
        return TextPos(i);
    }
    return std::nullopt;
}

// Matches across leaves and across the gap inside a leaf, against a plain scan.
TEST(TextSearch, AgreesWithAPlainScanAcrossLeavesAndGaps) {
    const uint64_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    const char alphabet[] = "abAB _.";
    for (int round = 0; round < 40; ++round) {
        std::string text(size_t(150000 + rng() % 100000), 'x');
        // Modulo 7 leaves out the terminating NUL of the array.
        for (char& c : text) c = alphabet[rng() % 7];
        TextStore store;
        store.append(text);
        // Edits in the middle leave gaps and leaves of odd sizes.
        for (int k = 0; k < 20; ++k) {
            const TextPos at = TextPos(rng() % text.size());
            // Zero to four copies of one letter; an empty insert must change nothing.
            const std::string bytes(size_t(rng() % 5), alphabet[rng() % 7]);
            store.insert(at, bytes);
            text.insert(size_t(at), bytes);
        }
        std::string pattern(size_t(1 + rng() % 4), 'a');
        // The first five characters only: '_' and '.' surround matches but are never part of the
        // pattern. '_' counts as a word character and '.' does not, so both outcomes of the
        // whole-word test occur.
        for (char& c : pattern) c = alphabet[rng() % 5];
        const SearchSpec spec{rng() % 2 == 0, rng() % 2 == 0};
        TextPos from = TextPos(rng() % text.size());
        for (int hit = 0; hit < 50; ++hit) {
            const auto want = NaiveFind(text, from, pattern, spec);
            ASSERT_EQ(FindForward(store, from, pattern, spec), want)
                << "pattern '" << pattern << "' from " << from;
            if (!want) break;
            // One byte on, not a pattern length, so overlapping hits count: "aa" in "aaa" is found
            // at 0 and at 1.
            from = *want + 1;
        }
    }
}

TEST(TextSearch, EmptyPatternAndWholeWordCases) {
    // The "ab"s start at 0, 5, 8 and 13. The first runs on into 'c' and the second follows '_',
    // which leaves 8 and 13 as whole words.
    const TextStore store = StoreOf("abc _ab ab. (ab)");
    EXPECT_EQ(FindForward(store, 3, "", {false, false}), 3);
    EXPECT_EQ(FindForward(store, 3, "", {true, false}), std::nullopt);
    EXPECT_EQ(FindForward(store, 0, "ab", {false, true}), 8);
    EXPECT_EQ(FindForward(store, 9, "ab", {false, true}), 13);
    EXPECT_EQ(FindForward(store, 14, "ab", {false, true}), std::nullopt);
    EXPECT_EQ(FindForward(store, 0, "AB", {true, false}), std::nullopt);
}

}  // namespace
}  // namespace vx
