// The file dialog on a scratch directory tree, driven with keys and clicks.
#include "dialogs/file_pick_dialog.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "catalogue/message_catalogue.h"
#include "dialog_screen.h"
#include "dialogs/run_data_dialog.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "platform/host_system.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::Cells;
using testing::DialogScreen;
using testing::ScopedDriveMap;
using testing::ScopedHostCharset;
using testing::TempDir;

// Stamps both the access and the modification time of the file from a local time, so the hour a
// test expects doesn't depend on the machine's time zone. The ASSERT leaves only this helper: the
// caller carries on after a failure.
void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0: February 2024 is stored as 124 and 1.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 has mktime work out daylight saving for the date; the 0 left by tm{} would mean standard
    // time and shift a summer hour.
    tm.tm_isdst = -1;
    const utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// The scratch tree and the keys shared by the tests. A test queues its keys, clicks and captures
// first and then calls run(), which plays them in that order; a capture queued before Esc
// therefore sees the dialog still open.
class FileDialogScreen : public DialogScreen {
  protected:
    explicit FileDialogScreen(int height = 25)
        : DialogScreen(80, height), drives("C=" + tree.path()) {
        // Five bytes, the size the details pane must show. The other names cover mixed case,
        // blanks, a name too long for its column, and two files that "*.TXT" leaves out.
        tree.Write("beta.txt", "hello");
        tree.Write("Alpha.TXT", "");
        tree.Write("with blank.txt", "");
        tree.Write("a very long file name.txt", "");
        tree.Write("notes.mnu", "");
        tree.Write("readme", "");
        tree.Write(".hidden.txt", "");
        tree.Write("sub/inner.txt", "");
        tree.MakeDir("Docs");
        tree.MakeDir(".git");
        // Comes after the Write of beta.txt, which would otherwise set the time back to now. The
        // one-digit day and the afternoon hour exercise the padding and the "pm" of the details
        // line.
        SetLocalTime(tree / "beta.txt", 2024, 2, 5, 14, 7);
    }

    // Runs the dialog as the FILEDIALOG verb does, starting in `start`.
    uint16_t run(const std::string& start, uint8_t history = kFileHistory) {
        // Replaces the whole record, so a second run in the same test doesn't start from the first
        // one's choice.
        record = {start};
        return RunDataDialog(
            new FilePickDialog("*.TXT", CatalogueText(140), CatalogueText(102), pfOK, history),
            &record);
    }
    std::string chosen() const { return std::get<std::string>(record.at(0)); }

    // The dialog (49 x 19) sits at desktop (15, 2); its list's first column
    // at screen (19, 9), eight rows, the second column from 34.
    std::vector<std::string> firstColumn(const std::vector<std::string>& screen,
                                         int top = 9) const {
        // Thirteen cells per entry (19 to 31), hence the blanks that pad the expected texts. The
        // capture must have run: an empty screen would be indexed out of range.
        std::vector<std::string> items;
        for (int y = top; y < top + 8; ++y) items.push_back(Cells(screen[size_t(y)], 19, 32));
        return items;
    }
    // Row 0 holds the directory with its mask, row 1 the focused entry. Each is 47 cells wide.
    std::string detailsRow(const std::vector<std::string>& screen, int row, int top = 19) const {
        return Cells(screen[size_t(top + row)], 16, 63);
    }

    // Must stay declared before drives, whose initialiser uses its path; the map is also destroyed
    // before the tree.
    TempDir tree;
    ScopedDriveMap drives;
    DialogRecord record;
};

TEST_F(FileDialogScreen, ListsFilesThenDirectoriesThenParentThenDrives) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmCancel);
    // Without regard to case; long names cut with a mark; hidden entries left out.
    const std::vector<std::string> expected = {"a very long» ", "Alpha.TXT    ", "beta.txt     ",
                                               "with blank.» ", "Docs/        ", "sub/         ",
                                               "../          ", "C:/          "};
    // Four files, two directories, the parent and the drive fill the eight rows exactly; one more
    // matching file in the tree would push "C:/" out of this column.
    EXPECT_EQ(firstColumn(screen), expected);
    EXPECT_EQ(Cells(screen[9], 18, 49).substr(0, 1), " ");
}

TEST_F(FileDialogScreen, TypeAheadFindsFilesAndShiftFindsDirectories) {
    std::vector<std::string> afterB, afterUpperD, afterLowerD;
    // Tab leaves the name line for the list, where letters search. Back then takes off the one
    // letter typed, so that the next letter starts a new search.
    console.key(kb::Tab).type("b");
    capture(afterB);
    console.key(kb::Back).type("D");
    capture(afterUpperD);
    console.key(kb::Back).type("d");
    capture(afterLowerD);
    console.key(kb::Esc);
    run(tree.path() + "/*.TXT");
    // The name line (screen row 6, from column 19) follows the focused entry.
    EXPECT_EQ(Cells(afterB[6], 19, 27), "beta.txt");
    EXPECT_EQ(Cells(afterUpperD[6], 19, 29), "Docs/*.TXT");
    // A lower-case letter searches files: none starts with d, the focus stays.
    EXPECT_EQ(Cells(afterLowerD[6], 19, 29), "Docs/*.TXT");
}

TEST_F(FileDialogScreen, EnteringADirectoryKeepsTheDialogOpen) {
    std::vector<std::string> inSub;
    // Enter on a directory lists it instead of closing. The focus stays in the list, so the "i"
    // below needs no second Tab.
    console.key(kb::Tab).type("S").key(kb::Enter);
    capture(inSub);
    console.type("i").key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmPickFile);
    EXPECT_EQ(firstColumn(inSub)[0], "inner.txt    ");
    EXPECT_EQ(firstColumn(inSub)[1], "../          ");
    EXPECT_EQ(detailsRow(inSub, 0).substr(0, tree.path().size() + 11),
              " " + tree.path() + "/sub/*.TXT");
    EXPECT_EQ(chosen(), tree.path() + "/sub/inner.txt");
}

// A start directory far longer than the 79 characters of DOS paths.
TEST_F(FileDialogScreen, LongStartDirectoryIsListedWhole) {
    const std::string deep = "sub/" + std::string(90, 'd');
    tree.Write(deep + "/deep.txt", "");
    std::vector<std::string> screen;
    capture(screen);
    // No letter is typed: Tab lands on the first entry, which is the only file there.
    console.key(kb::Tab).key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/" + deep + "/*.TXT"), cmPickFile);
    EXPECT_EQ(firstColumn(screen)[0], "deep.txt     ");
    EXPECT_EQ(chosen(), tree.path() + "/" + deep + "/deep.txt");
}

TEST_F(FileDialogScreen, DoubleClickOnParentGoesUp) {
    std::vector<std::string> back;
    console.doubleClick(20, 10);  // the second entry: "../"
    capture(back);
    console.key(kb::Esc);
    run(tree.path() + "/sub/*.TXT");
    // Index 1, since "a very long»" sorts before Alpha.TXT; in sub this row held "../".
    EXPECT_EQ(firstColumn(back)[1], "Alpha.TXT    ");
}

TEST_F(FileDialogScreen, WildcardTypedInTheNameLineBecomesTheMask) {
    std::vector<std::string> screen;
    // The name line has the focus when the dialog opens, so no Tab comes first.
    console.type("*.mnu").key(kb::Enter);
    capture(screen);
    console.key(kb::Esc);
    run(tree.path() + "/*.TXT");
    EXPECT_EQ(firstColumn(screen)[0], "notes.mnu    ");
    EXPECT_EQ(firstColumn(screen)[1], "Docs/        ");
    EXPECT_EQ(detailsRow(screen, 0).substr(0, tree.path().size() + 7),
              " " + tree.path() + "/*.mnu");
}

TEST_F(FileDialogScreen, DetailsPaneShowsSizeDateAndFullNames) {
    std::vector<std::string> file, dir, longName;
    console.key(kb::Tab).type("b");
    capture(file);
    console.key(kb::Back).type("S");
    capture(dir);
    // The blank is part of the search text, not a command to the list.
    console.key(kb::Back).type("a ");
    capture(longName);
    console.key(kb::Esc);
    run(tree.path() + "/*.TXT");
    // " %-12s %-9d %3s %2d, %4d  %2d:%02d%cm", the month from the catalogue.
    EXPECT_EQ(detailsRow(file, 1),
              " beta.txt     5         Fév  5, 2024   2:07pm" + std::string(2, ' '));
    EXPECT_EQ(Cells(detailsRow(dir, 1), 0, 24), " sub          Répertoire");
    // The list cuts this name to 12 cells, but here its 25 characters show whole between two
    // blanks.
    EXPECT_EQ(detailsRow(longName, 1).substr(0, 27), " a very long file name.txt ");
}

TEST_F(FileDialogScreen, NamesWithBlanksAndLongNamesAreChosenInFull) {
    console.key(kb::Tab).type("w").key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmPickFile);
    EXPECT_EQ(chosen(), tree.path() + "/with blank.txt");
    console.key(kb::Tab).type("a ").key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmPickFile);
    EXPECT_EQ(chosen(), tree.path() + "/a very long file name.txt");
}

TEST_F(FileDialogScreen, InvalidDirectoryAndInvalidName) {
    std::vector<std::string> badDir, badName;
    console.type("nodir/*.txt").key(kb::Enter);
    capture(badDir);
    // The first Enter closes the error box; the typing then goes to the name line again. The final
    // cmCancel shows that the dialog outlived both errors.
    console.key(kb::Enter).type("nodir/file.txt").key(kb::Enter);
    capture(badName);
    console.key(kb::Enter).key(kb::Esc);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmCancel);
    // Searches row by row, so a text that the box wraps over two rows isn't found: look for pieces
    // that stay on one row.
    auto holds = [](const std::vector<std::string>& screen, const std::string& text) {
        for (const std::string& row : screen)
            if (row.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(holds(badDir, "Erreur"));
    EXPECT_TRUE(holds(badDir, "lecteur ou"));
    EXPECT_TRUE(holds(badName, "de fichier invalide."));
}

TEST_F(FileDialogScreen, MissingFileIsRefusedOnlyForTheOpeningHistory) {
    std::vector<std::string> refused;
    console.type("nouveau.txt").key(kb::Enter);
    capture(refused);
    console.key(kb::Enter).key(kb::Esc);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmCancel);
    bool shown = false;
    for (const std::string& row : refused) shown |= row.find("n'existe") != std::string::npos;
    EXPECT_TRUE(shown);

    // A missing file again, but under the other history the dialog accepts it.
    console.type("nouveau").key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/*.TXT", kNewFileHistory), cmPickFile);
    // The mask's extension completes a name typed without one.
    EXPECT_EQ(chosen(), tree.path() + "/nouveau.TXT");
}

TEST_F(FileDialogScreen, TypedNamesEnterTheSharedHistory) {
    console.type("beta.txt").key(kb::Enter);
    run(tree.path() + "/*.TXT");
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(HistoryEntries(kFileHistory).empty());
    EXPECT_EQ(HistoryEntries(kFileHistory).front(), "beta.txt");
}

TEST_F(FileDialogScreen, NameShownWithAQuestionMarkStillOpens) {
    ScopedHostCharset utf8(HostCharset::Utf8);
    tree.Write("caf\xE2\x82\xAC.txt", "euro");  // € has no CP437 code
    // The search stops short of the character that shows as '?'.
    console.key(kb::Tab).type("caf").key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmPickFile);
    EXPECT_EQ(chosen(), tree.path() + "/caf?.txt");
    EXPECT_TRUE(ResolvePath(chosen()).Found());
    EXPECT_EQ(ResolvePath(chosen()).host.value, tree.path() + "/caf\xE2\x82\xAC.txt");
}

// Two names CP437 shows alike: the record hands back the host path of the
// one chosen, never the '?' text (a wildcard, and ambiguous).
TEST_F(FileDialogScreen, TheChosenFileComesBackWithItsHostPath) {
    ScopedHostCharset utf8(HostCharset::Utf8);
    tree.Write("caf\xE2\x82\xAC.txt", "euro");  // € and ™ have no CP437 code
    tree.Write("caf\xE2\x84\xA2.txt", "trade");
    // Down goes to the second of the two alike names. Which file that is isn't fixed, so either
    // content is accepted below.
    console.key(kb::Tab).type("caf").key(kb::Down).key(kb::Enter);
    EXPECT_EQ(run(tree.path() + "/*.TXT"), cmPickFile);
    const std::optional<PickedFile> picked = PickedFileOf(record);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->name, tree.path() + "/caf?.txt");
    const std::string bytes = testing::ReadWholeFile(picked->host.value);
    EXPECT_TRUE(bytes == "euro" || bytes == "trade") << picked->host.value;
    EXPECT_EQ(picked->host.value.find('?'), std::string::npos);
}

TEST_F(FileDialogScreen, EveryFileMaskStartsInTheListAndASingleNameCannotBeEdited) {
    // Both dialogs below get a mask without a directory and so list the current one. It belongs to
    // the whole process, and the last line leaves the scratch tree before the fixture removes it.
    ASSERT_TRUE(ChangeDirectory(tree.path()));
    // "*.*": no label nor history, the list four rows higher and focused at once.
    console.type("r").key(kb::Enter);
    DialogRecord picked = {std::string()};
    EXPECT_EQ(RunDataDialog(new FilePickDialog("*.*", "T", "~N~om", pfOK, kFileHistory), &picked),
              cmPickFile);
    EXPECT_EQ(std::get<std::string>(picked[0]), tree.path() + "/readme");
    // A mask without "*.": every file with its extension; the name line is not selectable.
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Tab).key(kb::Esc);
    auto* dialog = new FilePickDialog("beta.txt", "T", "~N~om", pfOK, kFileHistory);
    // Read before the dialog runs; the pointer isn't used afterwards.
    EXPECT_FALSE(dialog->nameLine->options & ofSelectable);
    EXPECT_EQ(RunDataDialog(dialog, nullptr), cmCancel);
    EXPECT_EQ(firstColumn(screen)[1], "Alpha.TXT    ");
    ASSERT_TRUE(ChangeDirectory(VX_BINARY_DIR));
}

class SmallFileDialogScreen : public FileDialogScreen {
  protected:
    SmallFileDialogScreen() : FileDialogScreen(24) {}
};

TEST_F(SmallFileDialogScreen, DialogIsCentredOnAnEightyByTwentyFourScreen) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    run(tree.path() + "/*.TXT");
    // A desktop of 22 rows: (22 - 19) div 2 = 1, so the frame is on screen row 2.
    EXPECT_EQ(Cells(screen[2], 15, 16), "╔");
    EXPECT_EQ(Cells(screen[20], 15, 16), "╚");
    // The list starts six rows below the frame's top: 2 + 6 = 8, against 3 + 6 = 9 on 25 rows.
    EXPECT_EQ(firstColumn(screen, 8)[2], "beta.txt     ");
}

}  // namespace
}  // namespace vx
