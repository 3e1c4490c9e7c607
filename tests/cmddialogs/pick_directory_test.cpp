/*
 * Checks how ReadPickDirectoryLine turns a PICKDIR line into a starting directory, a title, a
 * slash option and a slot. The slots are passed in because the starting directory may come from
 * the slot that the line names.
 */
#include "cmddialogs/pick_directory.h"

#include <gtest/gtest.h>

#include "cmddialogs/recording_slots.h"

namespace vx {
namespace {

TEST(PickDirectoryLineTest, TableOfLines) {
    struct Case {
        const char* line;
        bool read;
        const char* initial;
        const char* title;
        bool addSlash;
        std::optional<SlotRef> slot;
    };
    const Case cases[] = {
        {"PICKDIR", false, "", "", false, {}},
        {"PICKDIR \"/data\" \"Choix\"", true, "/data", "Choix", false, {}},
        // The slot gives the start when none is written; the last option
        // decides the slash.
        {"PICKDIR \"\" \"\" /G2 /ADDSLASH", true, "/srv/enquetes", "", true,
         SlotRef{SlotKind::Global, 2}},
        {"PICKDIR \"\" \"\" /addslash /g2", true, "/srv/enquetes", "", false,
         SlotRef{SlotKind::Global, 2}},
        {"PICKDIR \"/a\" \"\" /P2", true, "/a", "", false, SlotRef{SlotKind::Parameter, 2}},
        {"PICKDIR \"\" \"\" /G3", true, "", "", false, SlotRef{SlotKind::Global, 3}},
        {"PICKDIR \"/a/b\" \"T\" /GX", true, "/a/b", "T", false, {}},
    };
    // Only the slot numbered 2 is given a text, so /G3 names a valid slot but leaves the start
    // empty. A start written in the line wins over the slot, and /GX names no slot without
    // spoiling the line.
    testing::RecordingSlots slots;
    slots.texts[2] = "/srv/enquetes";
    for (const Case& c : cases) {
        const std::optional<PickDirectoryLine> pick = ReadPickDirectoryLine(c.line, slots);
        ASSERT_EQ(pick.has_value(), c.read) << c.line;
        // A refused line has no parts to compare.
        if (!pick) continue;
        EXPECT_EQ(pick->initial, c.initial) << c.line;
        EXPECT_EQ(pick->title, c.title) << c.line;
        EXPECT_EQ(pick->addSlash, c.addSlash) << c.line;
        EXPECT_EQ(pick->slot, c.slot) << c.line;
    }
}

}  // namespace
}  // namespace vx
