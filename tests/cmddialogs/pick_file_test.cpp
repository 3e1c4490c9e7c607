#include "cmddialogs/pick_file.h"

#include <gtest/gtest.h>

#include "catalogue/message_catalogue.h"
#include "cmddialogs/pick_directory.h"
#include "cmddialogs/recording_slots.h"
#include "dialogs/dialog_screen.h"
#include "harness/built_catalogue.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"

namespace vx {
namespace {

using PickFileLineTest = test::BuiltCatalogueTest;

constexpr uint16_t kAltO = 0x1800;

TEST_F(PickFileLineTest, TableOfLines) {
    struct Case {
        const char* line;
        bool read;
        const char* mask;
        const char* title;
        bool breakApart;
        std::optional<SlotRef> slot;
    };
    // Must outlive the table, whose entries point into this string for the lines that give no
    // title.
    const std::string chooseFile = CatalogueText(140);
    const Case cases[] = {
        {"FILEDIALOG", false, "", "", false, {}},
        {"FILEDIALOG \"\" \"\"", true, "*.*", chooseFile.c_str(), false, {}},
        {"FILEDIALOG \"C:\\DATA\\*.REC\" \"\" /break",
         true,
         "C:\\DATA\\*.REC",
         chooseFile.c_str(),
         true,
         {}},
        // The option is looked for after the title: a mask's '/' is no option.
        {"FILEDIALOG \"/srv/g1/*.txt\" \"Choix\" /g1", true, "/srv/g1/*.txt", "Choix", false,
         SlotRef{SlotKind::Global, 1}},
        {"FILEPARAM \"*.MNU\" \"Menu\" /P0", true, "*.MNU", "Menu", false, {}},
        {"FILEPARAM \"*.MNU\" \"Menu\" /BREAKS", true, "*.MNU", "Menu", false, {}},
    };
    // An empty mask becomes *.* and an empty title the catalogue's text. Options must match whole:
    // /P0 names no slot and /BREAKS does not break the name apart.
    for (const Case& c : cases) {
        const std::optional<PickFileLine> pick = ReadPickFileLine(c.line);
        ASSERT_EQ(pick.has_value(), c.read) << c.line;
        if (!pick) continue;
        EXPECT_EQ(pick->mask, c.mask) << c.line;
        EXPECT_EQ(pick->title, c.title) << c.line;
        EXPECT_EQ(pick->breakApart, c.breakApart) << c.line;
        EXPECT_EQ(pick->slot, c.slot) << c.line;
    }
}

using Slots = testing::RecordingSlots;

using PickFileScreen = testing::DialogScreen;

TEST_F(PickFileScreen, BreakGivesThreePartsAndASlotKeepsTheChoice) {
    testing::TempDir dir;
    dir.Write("DATA/ENQ.REC", "x");
    // Taken after the file is written, since canonical fails on a path that does not exist. The
    // trailing slash lets masks and expected paths be built by plain joining.
    const std::string data = std::filesystem::canonical(dir / "DATA").string() + "/";
    Slots slots;
    // The keys are queued first, because PickFile returns only once its dialog has ended.
    console.type("ENQ.REC").key(kb::Enter);
    const PickFileResult broken =
        PickFile("FILEDIALOG \"" + data + "*.REC\" \"\" /BREAK", false, slots);
    ASSERT_TRUE(broken.file);
    EXPECT_TRUE(broken.breakApart);
    // Directory, name and extension come apart with a blank between them, while `file` keeps the
    // whole path.
    EXPECT_EQ(broken.text, data + " ENQ .REC");
    EXPECT_EQ(broken.file->host.value, data + "ENQ.REC");

    console.type("ENQ.REC").key(kb::Enter);
    const PickFileResult kept = PickFile("FILEDIALOG \"" + data + "*.*\" \"T\" /P4", true, slots);
    ASSERT_TRUE(slots.last);
    EXPECT_EQ(slots.last->first, (SlotRef{SlotKind::Parameter, 4}));
    EXPECT_EQ(slots.last->second, data + "ENQ.REC");
    EXPECT_EQ(kept.text, data + "ENQ.REC");

    console.key(kb::Esc);
    EXPECT_TRUE(PickFile("FILEDIALOG \"*.*\" \"T\" /P5", false, slots).cancelled);
    // Still the slot of the previous choice: the cancelled dialog wrote nothing to slot 5.
    EXPECT_EQ(slots.last->first.digit, 4);
}

// What a slot keeps is handed to children: the host path, never the drive
// form the line or the dialog spoke of.
TEST_F(PickFileScreen, ASlotKeepsTheHostPathOfADriveForm) {
    testing::TempDir dir;
    dir.Write("DATA/ENQUETE.REC", "x");
    const std::string root = std::filesystem::canonical(dir.path()).string();
    const testing::ScopedDriveMap drives("C=" + root);
    struct Case {
        const char* line;
        const char* typed;  // in the file dialog; the directory dialog takes OK
        std::string stored;
    };
    const Case cases[] = {
        {"FILEDIALOG \"C:\\DATA\\*.REC\" \"Titre\" /G4", "ENQUETE.REC", root + "/DATA/ENQUETE.REC"},
        {"FILEPARAM \"C:\\DATA\\*.REC\" \"Titre\" /P3", "enquete.rec", root + "/DATA/ENQUETE.REC"},
        {"PICKDIR \"C:\\DATA\" \"Titre\" /G5", nullptr, root + "/DATA"},
        {"PICKDIR \"C:\\DATA\" \"Titre\" /G5 /ADDSLASH", nullptr, root + "/DATA/"},
        // An old drive form in the slot still names the directory to start from.
        {"PICKDIR \"\" \"Titre\" /G6", nullptr, root + "/DATA"},
    };
    for (const Case& c : cases) {
        Slots slots;
        slots.texts[6] = "C:\\DATA";  // as an earlier .CFG kept it
        const bool directory = std::string_view(c.line).starts_with("PICKDIR");
        if (directory)
            console.key(kAltO);
        else
            console.type(c.typed).key(kb::Enter);
        if (directory)
            EXPECT_FALSE(PickDirectory(c.line, false, slots).cancelled) << c.line;
        else
            EXPECT_FALSE(PickFile(c.line, false, slots).cancelled) << c.line;
        ASSERT_TRUE(slots.last) << c.line;
        EXPECT_EQ(slots.last->second, c.stored) << c.line;
    }
}

}  // namespace
}  // namespace vx
