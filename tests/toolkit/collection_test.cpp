/*
 * Exercises a growable array and its sorted form directly, without a screen or an application. The
 * plain one takes items at the end or at a given index and tells of a refusal through its return
 * value. The sorted one chooses the place by comparing keys, and the same search serves to find an
 * item or to tell where a missing one belongs. NameOf and NameList show how the key and its order
 * are supplied for a type of one's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "toolkit/collection.h"

namespace vx {
namespace {

TEST(Collection, GrowsByItsDeltaAndAFixedOneRefusesWhenFull) {
    // The first argument is the starting limit, the second the step: the 31st item raises 30 to
    // 40. A step of 0 makes the limit final.
    Collection<int> table(30, 10);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(table.insert(i), i);
    EXPECT_EQ(table.limit(), 30);
    EXPECT_EQ(table.insert(30), 30);
    EXPECT_EQ(table.limit(), 40);

    Collection<int> fixed(2, 0);
    EXPECT_EQ(fixed.insert(1), 0);
    EXPECT_EQ(fixed.insert(2), 1);
    EXPECT_EQ(fixed.insert(3), -1);
    EXPECT_EQ(fixed.count(), 2);
}

TEST(Collection, IndexedInsertAndRemoveCheckTheirIndex) {
    Collection<std::string> list;
    list.insert("b");
    EXPECT_TRUE(list.atInsert(0, "a"));
    // An index equal to the count appends, so 2 is accepted with two items; 4 is refused with
    // three.
    EXPECT_TRUE(list.atInsert(2, "c"));
    EXPECT_FALSE(list.atInsert(4, "x"));
    EXPECT_FALSE(list.atInsert(-1, "x"));
    EXPECT_EQ(list.at(0) + list.at(1) + list.at(2), "abc");
    EXPECT_FALSE(list.atRemove(3));
    EXPECT_TRUE(list.atRemove(1));
    EXPECT_EQ(list.get(2), nullptr);
    EXPECT_EQ(list.firstThat([](const std::string& s) { return s == "c"; }), 1);
}

TEST(SortedCollection, KeepsOrderSearchesAndRefusesDuplicates) {
    SortedCollection<int> sorted;
    for (int v : {5, 1, 9, 3}) sorted.insert(v);
    EXPECT_EQ(sorted.insert(3), -1);
    EXPECT_EQ(std::vector<int>(sorted.begin(), sorted.end()), (std::vector<int>{1, 3, 5, 9}));
    int index = -1;
    EXPECT_TRUE(sorted.search(5, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(sorted.search(4, index));
    EXPECT_EQ(index, 2);  // where 4 would go
    EXPECT_FALSE(sorted.search(10, index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(sorted.indexOf(0), -1);
}

struct Named {
    std::string name;
    int value;
};
struct NameOf {
    const std::string& operator()(const Named& n) const { return n.name; }
};

// Names compare without regard to letter case, as the file lists do.
class NameList : public SortedCollection<Named, std::string, NameOf> {
  public:
    // The third argument lets equal keys in; without it a second 3 was refused above.
    NameList() : SortedCollection(10, 10, true) {}
    // Both sides are folded to upper case, so beta, BETA and Beta are one key to insert and search
    // alike.
    int compare(const std::string& a, const std::string& b) const override {
        return Cp437UpperCase(a).compare(Cp437UpperCase(b));
    }
};

TEST(SortedCollection, OverriddenCompareAndAllowedDuplicatesGoAfterTheirEquals) {
    NameList list;
    list.insert({"beta", 1});
    list.insert({"Alpha", 2});
    list.insert({"BETA", 3});
    list.insert({"gamma", 4});
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.at(0).name, "Alpha");
    EXPECT_EQ(list.at(1).value, 1);
    EXPECT_EQ(list.at(2).value, 3);
    int index = -1;
    EXPECT_TRUE(list.search("Beta", index));
    EXPECT_EQ(index, 1);  // the first of the equals
}

}  // namespace
}  // namespace vx
