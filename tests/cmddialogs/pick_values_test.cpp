#include "cmddialogs/pick_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vx {
namespace {

// Against a plain model: distinct values in the pick list's order, with
// values long enough for a multi-byte length and enough of them to fill
// several arena blocks and grow the table from its smallest size.
TEST(PickValueSet, HoldsEachValueOnceInPickOrder) {
    std::mt19937 rng(7);
    PickValueSet set;
    std::vector<std::string> model;
    std::set<std::string> seen;
    for (int k = 0; k < 60000; ++k) {
        const std::size_t length = k % 500 == 0 ? 200 + rng() % 20000 : rng() % 12;
        std::string value(length, ' ');
        for (char& c : value) c = "aAbB\x82\x90z "[rng() % 8];
        const bool fresh = seen.insert(value).second;
        ASSERT_EQ(set.insert(value), fresh) << k;
        if (fresh) model.push_back(value);
    }
    set.sort();
    std::sort(model.begin(), model.end(), PickOrderLess);
    ASSERT_EQ(set.strings(), model);
}

TEST(PickValueSet, OrdersCaseBlindWithBytesAsTieBreak) {
    PickValueSet set;
    for (const char* value : {"paris", "Lyon", "PARIS", "\x82t\x82", "\x90T\x90", "lyon", "b"})
        set.insert(value);
    set.sort();
    EXPECT_EQ(set.strings(), (std::vector<std::string>{"b", "Lyon", "lyon", "PARIS", "paris",
                                                       "\x82t\x82", "\x90T\x90"}));
    struct Case {
        const char* key;
        std::size_t index;
    };
    for (const Case& c : {Case{"", 0}, Case{"C", 1}, Case{"LYON", 1}, Case{"LZ", 3},
                          Case{"PARIT", 5}, Case{"\x90", 5}, Case{"\xFF", 7}})
        EXPECT_EQ(set.lowerBoundUpper(c.key), c.index) << c.key;
}

}  // namespace
}  // namespace vx
