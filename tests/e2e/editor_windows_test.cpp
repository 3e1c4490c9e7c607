// The editor a user opens from the menu: open, edit and save with a backup,
// the encoding and line ends kept, a name chosen in Save as, a paste of what
// CP437 lacks, the menu file rebuilt when its window closes, a read-only
// file left alone, and the texts a signal would lose.
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "harness/temp_dir.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;
using e2e::kCtrlF9;
using e2e::kF2;
using e2e::kF3;

using e2e::ShellRun;

constexpr char kF9[] = "\x1b[20~";

// The start-up command file opens `name`, written with `bytes` first.
struct EditorRun : ShellRun {
    EditorRun(const std::string& name, const std::string& bytes)
        : ShellRun("E2E.MNU", 80, 25, {}, [&](const testing::TempDir& d) {
              // Empty bytes write nothing, for a file already in the directory. Writing e2e.mnu
              // here would put a second file beside E2E.MNU where the file system tells case
              // apart.
              if (!bytes.empty()) d.Write(name, bytes);
              d.Write("E2E.CMD", "TEXTFILE=" + (d / name) + "\r\n");
          }) {}
};

TEST(EditorWindows, F9SavesInTheFileEncodingAndLineEndsWithTheOldTextAsBak) {
    const std::string old = "caf\xC3\xA9\nfin\n";  // UTF-8, LF only
    EditorRun run("notes.txt", old);
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("café")) << run->screenText();
    run->type("X");
    ASSERT_TRUE(run.waitForText("Xcafé")) << run->screenText();
    run->type(kF9);
    // Waits for a change, not for the expected text, so a save with the wrong encoding or line
    // ends fails at the comparison below, which prints what was written, and not as a timeout.
    ASSERT_TRUE(run->waitUntil([&] { return testing::ReadWholeFile(run.dir / "notes.txt") != old; },
                               10000));
    EXPECT_EQ(testing::ReadWholeFile(run.dir / "notes.txt"), "Xcaf\xC3\xA9\nfin\n");
    // BAK takes the place of the extension: notes.txt gives notes.BAK, not notes.txt.BAK.
    EXPECT_EQ(testing::ReadWholeFile(run.dir / "notes.BAK"), old);
    run->type(kAltX);
    run.expectCleanExit();
}

// Fichier > Ouvre (F3) lists the current directory; the user types the
// start of a name (the list's type-ahead) and Enter opens it.
TEST(EditorWindows, F3OpensTheFileChosenInTheListAndF9SavesItWithABackup) {
    ShellRun run(
        "E2E.MNU", 80, 25, {}, [](const testing::TempDir& d) { d.Write("notes.txt", "avant\r\n"); },
        true);
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type(kF3);
    ASSERT_TRUE(run.waitForText("Choisissez le fichier")) << run->screenText();
    run->type("notes");
    // The 7 matches the size of notes.txt, five letters plus CR and LF, so the text awaited is the
    // file's own entry and not just the letters typed.
    ASSERT_TRUE(run.waitForText("notes.txt    7 ")) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForText("avant")) << run->screenText();
    run->type("X");
    ASSERT_TRUE(run.waitForText("Xavant")) << run->screenText();
    run->type(kF9);
    ASSERT_TRUE(run->waitUntil(
        [&] { return testing::ReadWholeFile(run.dir / "notes.txt") == "Xavant\r\n"; }, 10000));
    EXPECT_EQ(testing::ReadWholeFile(run.dir / "notes.BAK"), "avant\r\n");
    run->type(kAltX);
    run.expectCleanExit();
}

// Another program changes the file while it is open: F9 asks, Annuler
// keeps the other version; Oui saves, and the other version is the .BAK.
TEST(EditorWindows, AFileChangedOnDiskIsReplacedOnlyAfterTheQuestion) {
    EditorRun run("ext.txt", "lu\r\n");
    ASSERT_TRUE(run.session);
    const std::string path = run.dir / "ext.txt";
    ASSERT_TRUE(run.waitForText("lu")) << run->screenText();
    run->type("X");
    ASSERT_TRUE(run.waitForText("Xlu")) << run->screenText();
    run.dir.Write("ext.txt", "autre version\r\n");
    run->type(kF9);
    ASSERT_TRUE(run.waitForText("sur le disque")) << run->screenText();
    run->type("\x1b");  // Annuler
    ASSERT_TRUE(run->waitUntil(
        [&] { return run->screenText().find("sur le disque") == std::string::npos; }, 10000));
    EXPECT_EQ(testing::ReadWholeFile(path), "autre version\r\n");
    run->type(kF9);
    ASSERT_TRUE(run.waitForText("sur le disque")) << run->screenText();
    run->type("\r");  // Oui
    ASSERT_TRUE(run->waitUntil([&] { return testing::ReadWholeFile(path) == "Xlu\r\n"; }, 10000));
    EXPECT_EQ(testing::ReadWholeFile(run.dir / "ext.BAK"), "autre version\r\n");
    run->type(kAltX);
    run.expectCleanExit();
}

TEST(EditorWindows, AReadOnlyFileRefusesF9AndStaysAsItWas) {
    EditorRun run("garde.txt", "garde\r\n");
    ASSERT_TRUE(run.session);
    const std::string path = run.dir / "garde.txt";
    ASSERT_TRUE(run.waitForText("garde")) << run->screenText();
    // The file loses its write permission only after the editor has loaded it, so the refusal has
    // to come from the save, not from the opening.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    run->type("X");
    run->type(kF9);
    ASSERT_TRUE(run.waitForText("Erreur lors de la cr")) << run->screenText();
    EXPECT_EQ(testing::ReadWholeFile(path), "garde\r\n");
    EXPECT_NE(testing::ReadWholeFile(run.dir / "garde.BAK"), "garde\r\n");
}

// Characters the editor cannot hold are dropped from a paste, never saved
// as '?', and one box names them all.
TEST(EditorWindows, APasteDropsWhatCp437LacksAndSaysWhich) {
    EditorRun run("notes.txt", "fin\n");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("fin")) << run->screenText();
    run->type(
        "\x1b[200~prix 5\xE2\x82\xAC \xE2\x80\x9C"
        "c\xC5\x93ur\xE2\x80\x9D caf\xC3\xA9 \xE2\x82\xAC\n\x1b[201~");
    ASSERT_TRUE(run.waitForText("U+20AC, U+201C, U+0153, U+201D")) << run->screenText();
    EXPECT_NE(run->screenText().find("omis"), std::string::npos) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForTextGone("omis")) << run->screenText();
    run->type(kF9);
    const std::string saved = "prix 5 cur caf\xC3\xA9 \nfin\n";
    EXPECT_TRUE(run->waitUntil(
        [&] { return testing::ReadWholeFile(run.dir / "notes.txt") == saved; }, 10000))
        << testing::ReadWholeFile(run.dir / "notes.txt");
    run->type(kAltX);
    run.expectCleanExit();
}

// Ctrl+F9 on a named text opens on its name, in a line the user edits:
// nothing is accepted before the user types.
TEST(EditorWindows, CtrlF9SavesUnderTheNameTypedInItsNameLine) {
    EditorRun run("notes.txt", "avant\n");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("avant")) << run->screenText();
    run->type("X");
    ASSERT_TRUE(run.waitForText("Xavant")) << run->screenText();
    run->type(kCtrlF9);
    ASSERT_TRUE(run.waitForText("Sauve le fichier sous")) << run->screenText();
    ASSERT_TRUE(run.waitForText("Nom")) << run->screenText();
    EXPECT_EQ(run->screenText().find("existe d"), std::string::npos) << run->screenText();
    const std::string copy = run.dir / "copie.txt";
    run->type(copy + "\r");
    EXPECT_TRUE(run->waitUntil([&] { return testing::ReadWholeFile(copy) == "Xavant\n"; }, 10000))
        << run->screenText();
    EXPECT_TRUE(run.waitForText("copie.txt")) << run->screenText();
    EXPECT_EQ(testing::ReadWholeFile(run.dir / "notes.txt"), "avant\n");
    run->type(kAltX);
    run.expectCleanExit();
}

TEST(EditorWindows, ClosingTheMenuFilesWindowRebuildsTheMenu) {
    EditorRun run("e2e.mnu", "");  // another case, the same file
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("POPUP")) << run->screenText();
    std::string menu = testing::ReadWholeFile(run.dir / "E2E.MNU");
    // The 11 is the length of &Programmes, ampersand included. The change goes to disk behind the
    // editor, which loaded the old title, so Logiciels can reach the screen only through a fresh
    // read of the file.
    menu.replace(menu.find("&Programmes"), 11, "&Logiciels");
    run.dir.Write("E2E.MNU", menu);
    run->type("\x1b");
    EXPECT_TRUE(run.waitForText("Logiciels")) << run->screenText();
}

TEST(EditorWindows, ASignalLeavesAModifiedUntitledTextToRecoverAndTheNextStartSaysSo) {
    // Declared outside the block so that it outlives the first shell: both runs must get the same
    // state directory for the second to find what the first left.
    testing::TempDir state;
    const std::vector<std::string> environment = {"XDG_STATE_HOME=" + state.path()};
    {
        ShellRun run("E2E.MNU", 80, 25, environment);
        ASSERT_TRUE(run.session);
        ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
        run->type(kF2);
        ASSERT_TRUE(run.waitForText("Sans titre")) << run->screenText();
        run->type("brouillon");
        ASSERT_TRUE(run.waitForText("brouillon")) << run->screenText();
        // SIGHUP is what a closing terminal sends. The draft must be on screen first, or the
        // signal could arrive before the editor has the text.
        run->sendSignal(SIGHUP);
        ASSERT_TRUE(run->waitExit(10000).has_value());
    }
    const std::string recovered = state / "velkorix/untitled.vx-recover";
    EXPECT_EQ(testing::ReadWholeFile(recovered), "brouillon");
    struct stat info {};
    ASSERT_EQ(::stat(recovered.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ShellRun next("E2E.MNU", 80, 25, environment);
    ASSERT_TRUE(next.session);
    EXPECT_TRUE(next.waitForText("untitled.vx")) << next->screenText();
}

}  // namespace
}  // namespace vx
