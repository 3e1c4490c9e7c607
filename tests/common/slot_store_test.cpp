/*
 * Checks that StoreSlotValue trims a value into a slot and carries it into the menu, with a fake
 * host that owns one menu bar and counts the calls it receives. The fixture builds that menu
 * afresh for each test; the test calls StoreSlotValue once, then compares the slot, the item texts
 * or the counters with what it expects.
 */
#include "common/slot_store.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

class FakeStoreHost : public SlotStoreHost {
  public:
    void RequestMenuReload() override { ++reloads; }
    Menu* CurrentMenuBar() override { return &bar; }
    void RedrawScreenPicture() override { ++redraws; }

    Menu bar;
    int reloads = 0;
    int redraws = 0;
};

// Bar: [Files, Tools>]; Tools: [Edit, Params>] with Params current;
// Params: [Show ^OLD] current. An item off the path also shows OLD.
class SlotStoreTest : public ::testing::Test {
  protected:
    SlotStoreTest() {
        host.bar.items.push_back(MakeCommandItem("Files", 200, 0, 0, "OLD"));
        MenuItem tools;
        tools.caption = "Tools";
        tools.subMenu = std::make_unique<Menu>();
        tools.subMenu->items.push_back(MakeCommandItem("Edit", 201));
        MenuItem params;
        params.caption = "Params";
        params.subMenu = std::make_unique<Menu>();
        params.subMenu->items.push_back(MakeCommandItem("Show", 202, 0, 0, "OLD"));
        tools.subMenu->items.push_back(std::move(params));
        tools.subMenu->current = 1;
        host.bar.items.push_back(std::move(tools));
        host.bar.current = 1;
    }
    // Goes by fixed indices 1, 1, 0 and not by the current path, so the item Show can still be
    // read after a test has turned the path elsewhere.
    std::string& PathItemText() {
        return host.bar.items[1].subMenu->items[1].subMenu->items[0].rightText;
    }

    FakeStoreHost host;
    std::string slot = "OLD";
};

TEST_F(SlotStoreTest, TheItemOfTheCurrentPathShowingTheOldValueShowsTheNewOne) {
    StoreSlotValue(slot, "  new value \t", false, host);
    EXPECT_EQ(slot, "new value");
    EXPECT_EQ(PathItemText(), "new value");
    EXPECT_EQ(host.bar.items[0].rightText, "OLD");  // not on the path
    EXPECT_EQ(host.reloads, 0);
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(SlotStoreTest, TheWalkStopsAtTheFirstCommandItem) {
    host.bar.items[1].subMenu->current = 0;  // Edit, a command item without OLD
    StoreSlotValue(slot, "X", false, host);
    EXPECT_EQ(PathItemText(), "OLD");
}

TEST_F(SlotStoreTest, BlanksStoreNoValueAndRebuildingLeavesTheMenuAlone) {
    // Two blanks trim to nothing, which the slot records as a question mark. With true the host is
    // asked for one reload and the item text stays OLD; the redraw comes in both modes.
    StoreSlotValue(slot, "  ", true, host);
    EXPECT_EQ(slot, "?");
    EXPECT_EQ(PathItemText(), "OLD");
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.redraws, 1);
}

}  // namespace
}  // namespace vx
