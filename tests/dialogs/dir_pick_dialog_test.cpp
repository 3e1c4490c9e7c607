/*
 * Tests the directory picker at two levels: BuildDirTree is called directly to compare its
 * entries, and the whole dialog is run under key scripts on an in-memory screen. Files live in a
 * temporary directory, which a scoped drive map can present as a drive letter. Keys and captures
 * are queued on the console before RunDataDialog, because that call plays the script until the
 * dialog closes; the captured screens, the record and the written file are examined afterwards.
 */
#include "dialogs/dir_pick_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/shared_config.h"
#include "dialogs/dialog_screen.h"
#include "dialogs/run_data_dialog.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"
#include "toolkit/button.h"

namespace vx {
namespace {

// Caption of the entry that leads to the drives. Passed as the directory to BuildDirTree, the same
// text asks for the drive list instead of a tree.
const std::string kDrives = "Lecteurs";
// Alt with a letter, as PC key codes: the scan code in the high byte and no character in the low
// byte. In the scripts D presses the Défaut button, N goes to the name line and O presses OK.
constexpr uint16_t kAltD = 0x2000;
constexpr uint16_t kAltN = 0x3100;
constexpr uint16_t kAltO = 0x1800;

// Runs the test in `directory`, then goes back.
class ScopedCurrentDirectory {
  public:
    // The current directory belongs to the whole process. The old one is saved before the change,
    // and the destructor restores it even when an ASSERT leaves the test early.
    explicit ScopedCurrentDirectory(const std::string& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

TEST(DirTreeTest, PathComponentsAndSubdirectoriesUnderADrive) {
    testing::TempDir dir;
    dir.Write("A/B/docs/x", "");
    dir.Write("A/B/Zeta/x", "");
    dir.Write("A/B/.cache/x", "");
    dir.Write("A/B/file.txt", "");
    const testing::ScopedDriveMap drives("C=" + dir.path());
    const DirTree tree = BuildDirTree("C:/A/B", kDrives, "C:/A/B");
    // Each path component is indented two columns more than its parent, and the subdirectories of
    // the last one follow it. The hidden .cache and the plain file are left out, and docs comes
    // before Zeta, so upper case does not sort first. The literals are split because letters such
    // as C, A or d would be taken as further hex digits.
    const std::vector<DirTreeEntry> expected = {
        {kDrives, kDrives},
        {"\xC0\xC4\xC2"
         "C:/",
         "C:/"},
        {"  \xC0\xC4\xC2"
         "A",
         "C:/A"},
        {"    \xC0\xC4\xC2"
         "B",
         "C:/A/B"},
        {"      \xC0\xC2\xC4"
         "docs",
         "C:/A/B/docs"},
        {"       \xC0\xC4"
         "Zeta",
         "C:/A/B/Zeta"},
    };
    EXPECT_EQ(tree.entries, expected);
    // Index 3 is B, the directory asked for: the drives entry is 0, C:/ is 1 and A is 2.
    EXPECT_EQ(tree.current, 3);

    // Without subdirectories the directory's own entry closes the tree.
    const DirTree leaf = BuildDirTree("C:/A/B/docs", kDrives, "C:/A/B");
    EXPECT_EQ(leaf.entries.back().text,
              "      \xC0\xC4\xC4"
              "docs");
    EXPECT_EQ(leaf.current, int(leaf.entries.size()) - 1);
}

TEST(DirTreeTest, DriveListShowsMappedLettersOnly) {
    testing::TempDir dir;
    struct Case {
        std::string map;
        std::vector<DirTreeEntry> entries;
        int current;
    };
    // Drives are listed by letter whatever their order in the map, so C, E, D comes out as C, D,
    // E. The line characters depend on the place in the list: first, middle and last differ, and a
    // single drive is drawn like a last one.
    const Case cases[] = {
        // With no drive mapped the host's root stands in.
        {"", {{kDrives, kDrives}, {" \xC0\xC4/", "/"}}, 0},
        {"D=" + dir.path(),
         {{kDrives, kDrives},
          {" \xC0\xC4"
           "D",
           "D:/"}},
         1},
        {"C=" + dir.path() + ";E=/;D=/tmp",
         {{kDrives, kDrives},
          {"\xC0\xC2\xC4"
           "C",
           "C:/"},
          {" \xC3\xC4"
           "D",
           "D:/"},
          {" \xC0\xC4"
           "E",
           "E:/"}},
         2},
    };
    for (const Case& c : cases) {
        const testing::ScopedDriveMap drives(c.map);
        // The third argument decides which drive is current. D is entry 1 when it stands alone and
        // entry 2 after C; with no D in the list the result falls back to entry 0.
        const DirTree tree = BuildDirTree(kDrives, kDrives, "D:/x");
        EXPECT_EQ(tree.entries, c.entries) << c.map;
        EXPECT_EQ(tree.current, c.current) << c.map;
    }
}

struct DirDialogScreen : testing::DialogScreen {
    using DialogScreen::DialogScreen;
    // A member of the fixture, so each test has its own directory and it outlives the drive map
    // and current-directory guards that the test bodies declare.
    testing::TempDir dir;
};

// TEST_F builds its fixture without arguments, so another screen height needs a class of its own.
struct DirDialogScreen24 : DirDialogScreen {
    DirDialogScreen24() : DirDialogScreen(80, 24) {}
};

TEST_F(DirDialogScreen, TreeDrivesAndChoiceAt80x25) {
    dir.Write("A/B/docs/x", "");
    dir.Write("A/B/mes donnees/x", "");
    const testing::ScopedDriveMap drives("C=" + dir.path());
    DirPickOptions options;
    options.initialDirectory = "C:/A/B";
    std::vector<std::string> tree, driveList;
    capture(tree);
    // Tab from the name line into the tree, up to the drive-list entry,
    // ChRep, then back with Défaut; the last subdirectory chosen with Return
    // in the tree.
    console.key(kb::Tab).key(kb::Home).key(kb::Enter);
    capture(driveList);
    console.key(kAltD).key(kb::End).key(kb::Enter).key(kb::Tab);
    // Tab has left the tree, so OK is the default button again and this Return closes the dialog.
    // On the tree it would change directory instead.
    console.key(kb::Enter);
    DialogRecord record{std::string()};
    ASSERT_EQ(RunDataDialog(new DirPickDialog(options), &record), cmOK);
    EXPECT_EQ(std::get<std::string>(record.front()), "C:/A/B/mes donnees");
    const std::string treeText = ::testing::PrintToString(tree);
    EXPECT_NE(treeText.find("S\u00e9lectionnez un r\u00e9pertoire"), std::string::npos) << treeText;
    // Captured rows are UTF-8, so the bytes C0 C4 C2 of the entry text appear here as the matching
    // box-drawing characters.
    EXPECT_NE(treeText.find("\u2514\u2500\u252cC:/"), std::string::npos) << treeText;
    EXPECT_NE(treeText.find("      \u2514\u252c\u2500docs"), std::string::npos) << treeText;
    EXPECT_NE(treeText.find("       \u2514\u2500mes donnees"), std::string::npos) << treeText;
    const std::string drivesText = ::testing::PrintToString(driveList);
    EXPECT_NE(drivesText.find(" \u2514\u2500C"), std::string::npos) << drivesText;
    EXPECT_EQ(drivesText.find("docs"), std::string::npos) << drivesText;
}

TEST_F(DirDialogScreen24, DataDirectoryKeepsTheOtherBytesAt80x24) {
    dir.Write("data/x", "");
    std::string original(128, '\0');
    // Multiplying by 7, an odd number, makes all 128 bytes different, so a byte that is moved or
    // overwritten outside the field shows up in the comparisons below.
    for (std::size_t k = 0; k < original.size(); ++k) original[k] = char(k * 7 + 1);
    const std::string config = dir.Write("VELKORIX.CFG", original);
    const ScopedCurrentDirectory here(dir.path());
    DirPickOptions options;
    options.mode = DirPickMode::DataDirectory;
    options.configFile = HostPath(config);
    std::vector<std::string> rows;
    capture(rows);
    // The path is made canonical before it is typed, so that it holds no symbolic links and can be
    // compared byte for byte with what the file receives.
    const std::string target = std::filesystem::canonical(dir / "data").string();
    console.key(kAltN).key(kb::CtrlY).type(target).key(kb::Enter);
    EXPECT_EQ(RunDataDialog(new DirPickDialog(options), nullptr), cmOK);
    const std::string written = testing::ReadWholeFile(config);
    ASSERT_EQ(written.size(), 128u);
    // The directory takes bytes 28 to 77: a length byte, then 49 bytes of text padded with blanks.
    // A path of 20 characters puts 20 in byte 28, fills 29 to 48 and leaves blanks in 49 to 77.
    // The bytes before and after must stay as they were.
    EXPECT_EQ(written.substr(0, 28), original.substr(0, 28));
    EXPECT_EQ(written.substr(78), original.substr(78));
    EXPECT_EQ(uint8_t(written[28]), target.size());
    EXPECT_EQ(written.substr(29, target.size()), target);
    EXPECT_EQ(written.substr(29 + target.size(), 49 - target.size()),
              std::string(49 - target.size(), ' '));
    EXPECT_NE(::testing::PrintToString(rows).find("R\u00e9pertoire des donn\u00e9es Velkorix"),
              std::string::npos);
}

TEST_F(DirDialogScreen, DataDirectoryTooLongIsRefusedAndTheDialogStays) {
    const ScopedCurrentDirectory here(dir.path());
    const std::string config = dir / "VELKORIX.CFG";
    DirPickOptions options;
    options.mode = DirPickMode::DataDirectory;
    options.configFile = HostPath(config);
    std::vector<std::string> refusal, after;
    // The slash and 60 letters make 61 characters, more than the 49 the file has room for.
    console.key(kAltN).key(kb::CtrlY).type("/" + std::string(60, 'x')).key(kb::Enter);
    capture(refusal);
    console.key(kb::Enter);
    capture(after);
    console.key(kb::Esc);
    EXPECT_EQ(RunDataDialog(new DirPickDialog(options), nullptr), cmCancel);
    EXPECT_NE(::testing::PrintToString(refusal).find("trop"), std::string::npos)
        << ::testing::PrintToString(refusal);
    EXPECT_NE(::testing::PrintToString(after).find("Arborescence"), std::string::npos);
    // The path was only composed, never written by the test, so a file here would mean that the
    // refused directory had been saved.
    EXPECT_FALSE(std::filesystem::exists(config));
}

// The drive-list entry names no directory: OK there says so and the dialog
// stays; with no drive mapped the list offers the root.
TEST_F(DirDialogScreen, OkOnTheDrivesEntryIsRefusedAndTheRootIsOffered) {
    const struct {
        const char* name;
        bool mapped;
        std::vector<uint16_t> keys;  // from the start directory's tree
        uint16_t result;
        const char* chosen;
    } cases[] = {
        {"drives entry", true, {kb::Home, kb::Enter, kAltO, kb::Enter, kb::Esc}, cmCancel, ""},
        {"root offered", false, {kb::Home, kb::Enter, kb::Enter, kAltO}, cmOK, "/"},
    };
    dir.Write("A/x", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::ScopedDriveMap drives(c.mapped ? "C=" + dir.path() : "");
        DirPickOptions options;
        options.initialDirectory = c.mapped ? "C:/A" : dir / "A";
        std::vector<std::string> refusal;
        // Going to the name line first gives a known starting point, from which one Tab reaches
        // the tree.
        console.key(kAltN).key(kb::Tab);  // the tree
        for (const uint16_t key : c.keys) {
            console.key(key);
            // Taken straight after OK, while the refusal is still on the screen; the Return that
            // follows in the first row closes that message and Esc then cancels the dialog. The
            // row ending in cmOK does not compare this picture.
            if (key == kAltO) capture(refusal);
        }
        DialogRecord record{std::string()};
        EXPECT_EQ(RunDataDialog(new DirPickDialog(options), &record), c.result);
        const std::string box = test::BoxText(refusal);
        if (c.result == cmCancel) {
            EXPECT_NE(box.find("\u00ab Lecteurs \u00bb n'est pas un r\u00e9pertoire"),
                      std::string::npos)
                << box;
        } else {
            EXPECT_EQ(std::get<std::string>(record.front()), c.chosen);
        }
    }
}

// Return on the tree changes directory, so ChRep is the default there, and
// OK everywhere else.
TEST_F(DirDialogScreen, ChRepIsTheDefaultWhileTheTreeHasTheFocus) {
    auto* dialog = new DirPickDialog({});
    // Joins the titles of all default buttons it finds. Two defaults at once would give a text
    // such as ~C~hRep~O~K and fail the comparison, as would none.
    const auto defaults = [dialog] {
        std::string found;
        dialog->forEach([&found](View* view) {
            if (auto* button = dynamic_cast<Button*>(view); button && button->amDefault)
                found += button->title;
        });
        return found;
    };
    std::string onTree, onOk, onName;
    // These steps run inside RunDataDialog, while the dialog is open. The pointer is used nowhere
    // after that call returns; only the collected strings are.
    console.key(kAltN).key(kb::Tab).then([&] { onTree = defaults(); });
    console.key(kb::Tab).then([&] { onOk = defaults(); });
    console.key(kAltN).then([&] { onName = defaults(); });
    console.key(kb::Esc);
    RunDataDialog(dialog, nullptr);
    EXPECT_EQ(onTree, "~C~hRep");
    EXPECT_EQ(onOk, "~O~K");
    EXPECT_EQ(onName, "~O~K");
}

}  // namespace
}  // namespace vx
