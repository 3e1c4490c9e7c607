/*
 * Runs TextStore against a plain std::string that receives the same edits, and compares sizes,
 * break lookups and contents as it goes. Forward and Backward rebuild the text from the span
 * visitors and check that the spans join without gap or overlap. Two further tests pin the leaf
 * count of a large text and the early stop of a visit.
 */
#include "editor/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace vx {
namespace {

// The plain model the tree must agree with.
struct Model {
    std::string text;

    int64_t breaksBefore(TextPos pos) const {
        return std::count(text.begin(), text.begin() + pos, char(kCR));
    }
    // Counts breaks from 1 and returns the position after the CR; zero or less gives 0 and a
    // number past the last break gives the size. In "a\rb\r", 1 gives 2, while 2 and 3 both give
    // 4. `--n` runs only on a CR, thanks to the short circuit.
    TextPos positionAfterBreak(int64_t n) const {
        if (n <= 0) return 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == char(kCR) && --n == 0) return TextPos(i + 1);
        return TextPos(text.size());
    }
    TextPos nextBreak(TextPos from) const {
        const size_t at = text.find(char(kCR), size_t(from));
        return at == std::string::npos ? TextPos(text.size()) : TextPos(at);
    }
    // `rfind` also matches at its start position, so `to - 1` leaves out a CR at `to` itself. Zero
    // needs its own branch, because -1 as size_t would search the whole string.
    TextPos positionAfterBreakBefore(TextPos to) const {
        const size_t at = to == 0 ? std::string::npos : text.rfind(char(kCR), size_t(to - 1));
        return at == std::string::npos ? 0 : TextPos(at + 1);
    }
};

std::string Forward(const TextStore& store, TextPos from) {
    std::string out;
    store.forEachSpan(from, [&](std::string_view span, TextPos start) {
        EXPECT_EQ(start, from + TextPos(out.size()));
        out.append(span);
        return true;
    });
    return out;
}

std::string Backward(const TextStore& store, TextPos to) {
    std::string out;
    store.forEachSpanBackward(to, [&](std::string_view span, TextPos start) {
        EXPECT_EQ(start + TextPos(span.size()), to - TextPos(out.size()));
        out.insert(0, span);
        return true;
    });
    return out;
}

std::string RandomBytes(std::mt19937_64& rng, size_t length) {
    // CR stands twice among the eight characters, so about a quarter of the bytes are breaks. The
    // byte 0xE9 is negative where char is signed, and `sizeof - 1` keeps the closing NUL out.
    static const char alphabet[] = "ab \r\n\t\r\xe9";
    std::string out(length, ' ');
    for (char& c : out) c = alphabet[rng() % (sizeof alphabet - 1)];
    return out;
}

// Random edits of every size, against the model, checking each query. The
// seed is in every failure message so a failure can be replayed.
TEST(TextStore, AgreesWithAPlainStringOnRandomEdits) {
    const uint64_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    TextStore store;
    Model model;
    for (int step = 0; step < 1200; ++step) {
        const TextPos size = TextPos(model.text.size());
        const int op = int(rng() % 10);
        // Mostly small edits, sometimes ones larger than a leaf.
        const size_t length = rng() % 30 == 0 ? rng() % (3 * TextStore::kLeafCapacity) : rng() % 40;
        if (op < 5 || size == 0) {
            const TextPos pos = TextPos(rng() % uint64_t(size + 1));
            const std::string bytes = RandomBytes(rng, length);
            store.insert(pos, bytes);
            model.text.insert(size_t(pos), bytes);
        } else if (op < 9) {  // erasing also takes large spans, so the text stays small
            const TextPos pos = TextPos(rng() % uint64_t(size + 1));
            const TextPos count = std::min<TextPos>(TextPos(length * 2), size - pos);
            store.erase(pos, count);
            model.text.erase(size_t(pos), size_t(count));
        } else {
            const std::string bytes = RandomBytes(rng, length);
            store.append(bytes);
            model.text += bytes;
        }
        ASSERT_EQ(store.size(), TextPos(model.text.size())) << "step " << step;
        ASSERT_EQ(store.lineBreaks(), model.breaksBefore(TextPos(model.text.size())));
        const TextPos probe = TextPos(rng() % uint64_t(model.text.size() + 1));
        ASSERT_EQ(store.breaksBefore(probe), model.breaksBefore(probe)) << "step " << step;
        // Runs from 0 to one more than the number of breaks, so the answer past the last break is
        // tested too.
        const int64_t line = int64_t(rng() % uint64_t(store.lineBreaks() + 2));
        ASSERT_EQ(store.positionAfterBreak(line), model.positionAfterBreak(line))
            << "step " << step;
        ASSERT_EQ(store.nextBreak(probe), model.nextBreak(probe)) << "step " << step;
        ASSERT_EQ(store.positionAfterBreakBefore(probe), model.positionAfterBreakBefore(probe))
            << "step " << step;
        if (probe < TextPos(model.text.size())) {
            ASSERT_EQ(store.at(probe), uint8_t(model.text[size_t(probe)]));
        }
        if (step % 97 == 0) {
            ASSERT_EQ(Forward(store, 0), model.text) << "step " << step;
            ASSERT_EQ(Forward(store, probe), model.text.substr(size_t(probe)));
            ASSERT_EQ(Backward(store, probe), model.text.substr(0, size_t(probe)));
            ASSERT_EQ(store.copy(probe, 100), model.text.substr(size_t(probe), 100));
        }
    }
    ASSERT_EQ(Forward(store, 0), model.text);
}

TEST(TextStore, LargeTextStaysShallowAndLeavesStayFull) {
    TextStore store;
    const std::string line = std::string(78, 'x') + "\r\n";
    for (int i = 0; i < 20000; ++i) store.append(line);  // 1.6 MB
    EXPECT_EQ(store.lineBreaks(), 20000);
    EXPECT_LE(store.leafCount(), size_t(store.size() / TextStore::kLeafFill + 1));
    // Each line has 80 bytes with its CR at offset 78, so CR number n stands at 80n - 2: 987,598
    // for n = 12345.
    EXPECT_EQ(store.positionAfterBreak(12345), TextPos(12345 * 80 - 1));  // the LF after it
    EXPECT_EQ(store.breaksBefore(12345 * 80 - 2), 12344);                 // just before that CR
    // Deleting everything in pieces leaves no empty leaves behind.
    while (!store.empty()) store.erase(store.size() / 3, 70000);
    // Below 105,000 bytes the count of 70000 runs past the end, so the loop counts on erase
    // clipping it. Each pass then leaves a third, and at size 1 or 2 the start is 0 and the text
    // empties.
    EXPECT_EQ(store.leafCount(), 0u);
    EXPECT_EQ(store.lineBreaks(), 0);
}

TEST(TextStore, StopsVisitingWhenAsked) {
    TextStore store;
    store.append(std::string(200000, 'a'));
    int spans = 0;
    // Returns true for the first span and false for the second; the text must give more than two
    // spans for the count to prove the stop.
    store.forEachSpan(0, [&](std::string_view, TextPos) { return ++spans < 2; });
    EXPECT_EQ(spans, 2);
}

}  // namespace
}  // namespace vx
